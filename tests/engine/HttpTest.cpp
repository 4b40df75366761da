// The HTTP client against a real server on 127.0.0.1. waitIdle() only waits for the
// network; what a test checks is what the handlers saw before and after Director::tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/EngineState.h"
#include "tests/support/ManualClock.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "tests/support/HttpTestServer.h"

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::HttpTestServer;

namespace {

// SetUp applies this as the body limit. The case table below spells the number out in its expected
// error texts, so a change here must be made there too.
constexpr std::size_t kSmallLimit = 1024;

struct HttpCase {
    const char* name;
    // "/path" goes to the test server; "refused:" to a port nobody listens on; anything else is used as is,
    // with "{port}" replaced by the server's port.
    const char* target;
    // Judged apart from the code: a reply can carry 200 and still fail, as when its body passes
    // the limit.
    bool succeeded;
    // 0 when no HTTP answer came at all; a redirect that could not be completed keeps its own 302.
    long code;
    const char* errorHas;  // "" when no error is expected
    const char* body;      // nullptr: not checked
};

const HttpCase kCases[] = {
    {"Ok", "/hello", true, 200, "", "hello, cone"},
    {"UpperCaseScheme", "HTTP://127.0.0.1:{port}/hello", true, 200, "", "hello, cone"},
    {"NotFound", "/missing", false, 404, "HTTP 404", "no such page"},
    {"ServerError", "/broken", false, 500, "HTTP 500", nullptr},
    {"RedirectFollowed", "/to-hello", true, 200, "", "hello, cone"},
    {"RedirectLoopStops", "/loop", false, 302, "redirect", nullptr},
    {"RedirectToFileRefused", "/to-file", false, 302, "file", ""},
    {"RedirectWithoutLocationFails", "/no-location", false, 302, "without a Location", nullptr},
    {"CompressedBodyDecoded", "/gzip", true, 200, "", "hello, cone"},
    {"TimeOut", "/hang", false, 0, "timed out", ""},
    {"BodyOverLimit", "/big", false, 200, "over the limit of 1024 bytes", nullptr},
    {"UnsizedBodyOverLimit", "/big-unsized", false, 200, "over the limit of 1024 bytes", nullptr},
    {"ConnectionRefused", "refused:", false, 0, "connect", ""},
    {"FileUrlRefused", "file:///etc/passwd", false, 0, "only http and https", ""},
    {"OtherSchemeRefused", "ftp://127.0.0.1:{port}/hello", false, 0, "only http and https", ""},
    {"NoScheme", "127.0.0.1:{port}/hello", false, 0, "only http and https", ""},
};

void PrintTo(const HttpCase& c, std::ostream* os) { *os << c.name; }

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: an empty match is found at every
// position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class HttpTest : public testing::Test {
protected:
    void SetUp() override {
        // The client is shared by the whole process, so each test of this fixture starts by
        // setting it again; tests that raise a limit or a time-out do so after this. One second
        // keeps the TimeOut case short.
        HttpClient::Settings settings;
        settings.maxBodyBytes = kSmallLimit;
        settings.connectTimeoutSeconds = 1;
        settings.totalTimeoutSeconds = 1;
        HttpClient::getInstance()->setSettings(settings);
    }
    // Replies still on their way name this fixture: none may reach the next test.
    void TearDown() override { resetEngineState(); }

    // A target must not be empty, because front() is called on it. Only the exact text "refused:"
    // picks the closed port. What has no leading slash falls through to the replacement: with port
    // 5000, "{port}/hello" becomes "5000/hello", and a target without the mark comes out
    // unchanged.
    std::string urlFor(const std::string& target) const {
        if (target == "refused:") return "http://127.0.0.1:" + std::to_string(refusing_.port()) + "/hello";
        if (target.front() == '/') return server_.url(target);
        return replaceAll(target, "{port}", std::to_string(server_.port()));
    }

    // The handler stores a copy of the response in the fixture, so replies_ lists replies in the
    // order they were delivered. It holds a bare this, so it must not run once the fixture is
    // gone.
    void send(const std::string& url, const std::string& tag) {
        HttpClient::getInstance()->send(
            HttpRequest{url, tag, [this](const HttpResponse& r) { replies_.push_back(r); }});
    }

    static void tick() { testclock::tickFrames(1); }

    HttpTestServer server_;
    testsupport::RefusingPort refusing_;
    std::vector<HttpResponse> replies_;
};

class HttpCaseTest : public HttpTest, public testing::WithParamInterface<HttpCase> {};

TEST_P(HttpCaseTest, ReplyArrivesInsideTickWithTheOutcome) {
    const HttpCase& c = GetParam();
    const std::string url = urlFor(c.target);
    send(url, "tag_" + std::string(c.name));
    HttpClient::getInstance()->waitIdle();
    EXPECT_TRUE(replies_.empty()) << "a reply was delivered before the frame ran";

    // Only the tick is captured: the failure line has to be written as the reply is handed over,
    // and one written earlier, during waitIdle, would be missing from the log compared below.
    testing::internal::CaptureStderr();
    tick();
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_EQ(replies_.size(), 1u);
    const HttpResponse& r = replies_.front();
    EXPECT_EQ(r.succeeded, c.succeeded) << r.errorText;
    EXPECT_EQ(r.responseCode, c.code);
    EXPECT_EQ(r.tag, "tag_" + std::string(c.name));
    // The address asked for, even after a redirect: /to-hello still reports its own URL, not that
    // of /hello.
    EXPECT_EQ(r.url, url);
    EXPECT_EQ(r.errorText.find('\n'), std::string::npos) << r.errorText;
    if (c.succeeded) {
        EXPECT_EQ(r.errorText, "");
        EXPECT_EQ(log, "");
    } else {
        EXPECT_NE(r.errorText.find(c.errorHas), std::string::npos) << r.errorText;
        EXPECT_EQ(log, "http fail: " + r.errorText + "\n");
    }
    if (c.body != nullptr) {
        EXPECT_EQ(r.bodyText(), c.body);
    }
    EXPECT_LE(r.body.size(), kSmallLimit);

    tick();
    EXPECT_EQ(replies_.size(), 1u) << "a reply is delivered once";
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HttpCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTest, RefusedSchemesNeverReachTheNetwork) {
    // Aimed at the test server's own port, so that an attempt to connect would show up in
    // connectionCount().
    send("ftp://127.0.0.1:" + std::to_string(server_.port()) + "/hello", "ftp");
    send("file:///etc/passwd", "file");
    send(server_.url("/hello"), "marker");  // the server sees this one, so it has had its chance
    HttpClient::getInstance()->waitIdle();
    server_.waitForRequests(1);
    tick();
    ASSERT_EQ(replies_.size(), 3u);
    EXPECT_EQ(server_.connectionCount(), 1);
    EXPECT_EQ(server_.requestedPaths(), std::vector<std::string>{"/hello"});
    // Relies on both refusals being delivered ahead of the marker: its body is not empty and would
    // make the sum differ from 0.
    EXPECT_EQ(replies_[0].body.size() + replies_[1].body.size(), 0u);
}

TEST_F(HttpTest, RedirectToFileNeverReadsTheFile) {
    send(server_.url("/to-file"), "t");
    HttpClient::getInstance()->waitIdle();
    tick();
    ASSERT_EQ(replies_.size(), 1u);
    EXPECT_FALSE(replies_[0].succeeded);
    EXPECT_EQ(replies_[0].bodyText().find("root:"), std::string::npos);
}

TEST_F(HttpTest, EveryRequestIsAnsweredOnceAndOnlyInsideAFrame) {
    // The list has /hello twice and each path doubles as the tag, so a lost or doubled reply
    // changes the sorted tags.
    const std::vector<std::string> paths = {"/hello", "/missing", "/broken", "/to-hello", "/hello", "/gzip"};
    for (const std::string& p : paths) send(server_.url(p), p);
    EXPECT_TRUE(HttpClient::getInstance()->hasWork());
    HttpClient::getInstance()->waitIdle();
    EXPECT_TRUE(replies_.empty());
    EXPECT_TRUE(HttpClient::getInstance()->hasWork()) << "the replies still wait for their frame";
    tick();
    EXPECT_FALSE(HttpClient::getInstance()->hasWork());
    // Transfers run side by side, so replies come in the order they finished.
    std::vector<std::string> tags;
    for (const HttpResponse& r : replies_) tags.push_back(r.tag);
    std::vector<std::string> expected = paths;
    std::sort(tags.begin(), tags.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tags, expected);
}

TEST_F(HttpTest, AStalledServerDoesNotHoldTheOtherRequests) {
    HttpClient::Settings settings = HttpClient::getInstance()->getSettings();
    // Far longer than the ten-second deadline below, so the hanging request cannot get out of the
    // way by timing out during the test.
    settings.totalTimeoutSeconds = 600;
    HttpClient::getInstance()->setSettings(settings);
    send(server_.url("/hang"), "hang");
    server_.waitForRequests(1);
    for (int i = 0; i < 3; ++i) send(server_.url("/hello"), "hello");
    // waitIdle() would also wait for the hanging transfer, so the loop ticks until three replies
    // are in or the deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (replies_.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        tick();
    }
    ASSERT_EQ(replies_.size(), 3u) << "the hanging request held the others";
    for (const HttpResponse& r : replies_) EXPECT_EQ(r.tag, "hello");
    HttpClient::getInstance()->shutdown();
}

TEST_F(HttpTest, ShutdownWithTransfersInFlightIsQuickAndTheNextSendStartsAfresh) {
    HttpClient::Settings settings = HttpClient::getInstance()->getSettings();
    settings.totalTimeoutSeconds = 600;
    HttpClient::getInstance()->setSettings(settings);
    for (int i = 0; i < 2; ++i) send(server_.url("/hang"), "hang");
    server_.waitForRequests(2);
    const auto start = std::chrono::steady_clock::now();
    HttpClient::getInstance()->shutdown();
    const auto took = std::chrono::steady_clock::now() - start;
    // A tenth of a second is far below the 600-second time-out, so shutdown() cannot have waited
    // for the transfers to end.
    EXPECT_LT(took, std::chrono::milliseconds(100));
    EXPECT_FALSE(HttpClient::getInstance()->hasWork());
    tick();
    EXPECT_TRUE(replies_.empty()) << "a dropped request has no reply";

    send(server_.url("/hello"), "after");
    HttpClient::getInstance()->waitIdle();
    tick();
    ASSERT_EQ(replies_.size(), 1u);
    EXPECT_TRUE(replies_[0].succeeded) << replies_[0].errorText;
}

TEST_F(HttpTest, ARequestMayTightenTheBodyLimitButNotRaiseIt) {
    HttpClient* client = HttpClient::getInstance();
    auto keep = [this](const HttpResponse& r) { replies_.push_back(r); };
    // The fourth field is the request's own limit. "hello, cone" has 11 bytes: under the client's
    // 1024 but over 5.
    client->send(HttpRequest{server_.url("/hello"), "tight", keep, 5});
    // This limit would let the whole body in if it counted, so the failure must come from the
    // client's 1024, and the text has to name that number.
    client->send(HttpRequest{server_.url("/big"), "raised", keep, HttpTestServer::kBigBodyBytes * 2});
    client->waitIdle();
    tick();
    ASSERT_EQ(replies_.size(), 2u);
    for (const HttpResponse& r : replies_) {
        EXPECT_FALSE(r.succeeded) << r.tag;
        const std::string limit = r.tag == "tight" ? "5" : std::to_string(kSmallLimit);
        EXPECT_NE(r.errorText.find("over the limit of " + limit + " bytes"), std::string::npos) << r.errorText;
    }
}

// Both handlers hold references to locals of this test, so each delivery has to happen before it
// returns; the second waitIdle() and tick() see to the request sent from inside the first handler.
TEST_F(HttpTest, HandlerMaySendTheNextRequestWhichArrivesInALaterTick) {
    std::vector<std::string> seen;
    HttpClient* client = HttpClient::getInstance();
    client->send(HttpRequest{server_.url("/hello"), "first", [&](const HttpResponse& r) {
                                 seen.push_back(r.tag);
                                 client->send(HttpRequest{server_.url("/hello"), "second",
                                                          [&](const HttpResponse& r2) { seen.push_back(r2.tag); }});
                             }});
    client->waitIdle();
    tick();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    client->waitIdle();
    tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HttpTest, LimitIsInclusive) {
    HttpClient::Settings settings = HttpClient::getInstance()->getSettings();
    // Exactly the body's size. The same two paths fail in the case table at 1024, so only the
    // limit differs here, and both must be let through with their last byte.
    settings.maxBodyBytes = HttpTestServer::kBigBodyBytes;
    HttpClient::getInstance()->setSettings(settings);
    send(server_.url("/big"), "sized");
    send(server_.url("/big-unsized"), "unsized");
    HttpClient::getInstance()->waitIdle();
    tick();
    ASSERT_EQ(replies_.size(), 2u);
    for (const HttpResponse& r : replies_) {
        EXPECT_TRUE(r.succeeded) << r.tag << ": " << r.errorText;
        EXPECT_EQ(r.body.size(), HttpTestServer::kBigBodyBytes) << r.tag;
    }
}

TEST_F(HttpTest, ProcessExitsWhileARequestHangs) {
    // The threadsafe style runs the test binary again for the child, which builds its own fixture
    // and server, instead of forking a process whose other threads would be missing. The child
    // waits until the server has the request, so exit(0) is called with the transfer in flight.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With a long time-out the only way out is the client giving up at exit; a fault here
    // shows as this test hanging, not failing.
    EXPECT_EXIT(
        {
            HttpClient::Settings settings;
            settings.totalTimeoutSeconds = 600;
            HttpClient::getInstance()->setSettings(settings);
            send(server_.url("/hang"), "hang");
            server_.waitForRequests(1);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
