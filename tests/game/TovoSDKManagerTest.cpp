/*
 * Checks how TovoSDKManager's static calls travel to the installed host: which method name,
 * descriptor and arguments arrive, and what happens when the host lacks the method or there is no
 * host. One table of operations drives most tests, run against a recording host that can be told
 * to offer fewer methods. The banner calls also change a flag in TovoData, which must follow
 * whether or not a host answers, and must change before the host is reached.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/TovoData.h"
#include "game/frame/TovoSDKManager.h"
#include "host/HostBridge.h"
#include "host/recording/RecordingHost.h"
#include "tests/support/GameFixture.h"

namespace {

class TovoSDKManagerTest : public CleanGameTest {
protected:
    void SetUp() override {
        // The raw pointer is taken before ownership moves to the bridge. Tests that install
        // another host do not use it afterwards.
        auto h = std::make_unique<host::RecordingHost>();
        recording = h.get();
        host::installHost(std::move(h));
    }

    host::RecordingHost* recording = nullptr;
};

// Pairs a call with what the host should receive. The operation is only a label for failure
// messages and may differ from the method, as showInterstial does from showInterstitial.
struct SdkCall {
    const char* operation;
    std::function<void()> call;
    const char* method;
    const char* descriptor;
    host::HostArgs args;
};

const std::vector<SdkCall>& sdkCalls() {
    static const std::vector<SdkCall> calls = {
        {"showBanner", [] { TovoSDKManager::showBanner(); }, "showBanner", "()V", {}},
        {"hideBanner", [] { TovoSDKManager::hideBanner(); }, "hideBanner", "()V", {}},
        {"showInterstial", [] { TovoSDKManager::showInterstial(); }, "showInterstitial", "()V", {}},
        {"showCommon", [] { TovoSDKManager::showCommon(); }, "showCommon", "()V", {}},
        {"onCommon", [] { TovoSDKManager::onCommon(); }, "onCommon", "()V", {}},
        {"onYinSiZhengCe", [] { TovoSDKManager::onYinSiZhengCe(); }, "onYinSiZhengCe", "()V", {}},
        {"onExit", [] { TovoSDKManager::onExit(); }, "onExit", "()V", {}},
        {"onApp", [] { TovoSDKManager::onApp("https://example.com/app?id=7"); }, "onApp", "(Ljava/lang/String;)V",
         {"https://example.com/app?id=7"}},
        {"getSDPictures", [] { TovoSDKManager::getSDPictures(); }, "getSDPictures", "()Ljava/lang/String;", {}},
        {"savePrintScreen", [] { TovoSDKManager::savePrintScreen(); }, "savePrintScreen", "()V", {}},
        {"sendEmailPrintScreen", [] { TovoSDKManager::sendEmailPrintScreen(); }, "sendEmailPrintScreen", "()V", {}},
    };
    return calls;
}

// A host whose only method reports the banner flag as it is when the host is reached.
class FlagWatchingHost : public host::Host {
public:
    // The vector belongs to the test and must stay alive for as long as the host's method can be
    // called.
    explicit FlagWatchingHost(std::vector<bool>* seen) : seen_(seen) {}
    std::optional<host::HostMethod> findStaticMethod(const std::string&, const std::string&) override {
        return host::HostMethod([this](const host::HostArgs&) {
            seen_->push_back(TovoData::getInstance()->getBannerVisible());
            return std::string();
        });
    }

private:
    std::vector<bool>* seen_;
};

}  // namespace

TEST_F(TovoSDKManagerTest, EachOperationReachesItsHostMethodOnceWithItsDescriptor) {
    for (const SdkCall& c : sdkCalls()) {
        const std::size_t before = recording->calls().size();
        c.call();
        // Stops the test here if no call was logged, so that back() below is never taken from an
        // empty log or mistaken for an earlier row's call.
        ASSERT_EQ(recording->calls().size(), before + 1) << c.operation;
        const host::RecordingHost::Call& made = recording->calls().back();
        EXPECT_EQ(made.method, c.method) << c.operation;
        EXPECT_EQ(made.descriptor, c.descriptor) << c.operation;
        EXPECT_EQ(made.args, c.args) << c.operation;
    }
}

TEST_F(TovoSDKManagerTest, AHostWithoutTheMethodsIsSkippedAndTheBannerFlagStillFollows) {
    recording->offerOnly({});
    for (const SdkCall& c : sdkCalls()) c.call();
    EXPECT_TRUE(recording->calls().empty());

    // The table's own show and hide pair has already run, leaving the flag false, so a true here
    // comes from this call.
    TovoSDKManager::showBanner();
    EXPECT_TRUE(TovoData::getInstance()->getBannerVisible());
    TovoSDKManager::hideBanner();
    EXPECT_FALSE(TovoData::getInstance()->getBannerVisible());
    EXPECT_EQ(TovoSDKManager::getSDPictures(), "");
}

TEST_F(TovoSDKManagerTest, OnlyTheOfferedMethodsAreCalled) {
    recording->offerOnly({"hideBanner", "savePrintScreen"});
    for (const SdkCall& c : sdkCalls()) c.call();
    // The log follows the table's order: hideBanner is its second row and savePrintScreen its
    // tenth, and the other nine leave no entry.
    ASSERT_EQ(recording->calls().size(), 2u);
    EXPECT_EQ(recording->calls()[0].method, "hideBanner");
    EXPECT_EQ(recording->calls()[1].method, "savePrintScreen");
}

TEST_F(TovoSDKManagerTest, WithNoHostAtAllEveryCallIsSkipped) {
    host::installHost(nullptr);
    for (const SdkCall& c : sdkCalls()) c.call();
    TovoSDKManager::showBanner();
    EXPECT_TRUE(TovoData::getInstance()->getBannerVisible());
    EXPECT_EQ(TovoSDKManager::getSDPictures(), "");
}

TEST_F(TovoSDKManagerTest, TheScreenshotPathIsTheHostsAnswer) {
    // Two requests get two different paths, so an answer remembered from the first call would fail
    // the checks below.
    const std::string first = TovoSDKManager::getSDPictures();
    const std::string second = TovoSDKManager::getSDPictures();
    ASSERT_EQ(recording->picturePaths().size(), 2u);
    EXPECT_EQ(first, recording->picturePaths()[0]);
    EXPECT_EQ(second, recording->picturePaths()[1]);
    EXPECT_NE(first, second);
}

TEST_F(TovoSDKManagerTest, TheBannerFlagIsSetBeforeTheHostIsAsked) {
    std::vector<bool> seen;
    host::installHost(std::make_unique<FlagWatchingHost>(&seen));
    TovoSDKManager::showBanner();
    TovoSDKManager::hideBanner();
    // The flag starts false. Were it changed only after the host call, show would record false and
    // hide would record true, giving the reverse of this list.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
