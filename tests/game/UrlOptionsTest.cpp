// The page's address as the game's options.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/UrlOptions.h"

namespace {

// Feeds query strings to parseUrlOptions and checks the options or the error that comes back.
// Accepted queries form a table run through one parameterised test, where each row brings a
// predicate over the parsed options. Refused queries and script paths are plain loops, and
// checkSitePath is called directly, with an empty answer meaning the path is accepted.
struct UrlCase {
    const char* name;
    const char* query;
    std::function<bool(const Options&)> holds;
};

// Googletest finds this overload by argument lookup, so a failing row prints its name instead of
// the raw bytes of the struct.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class UrlOptionsGood : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlOptionsGood, MeanWhatTheCommandLineMeans) {
    const ParseResult parsed = parseUrlOptions(GetParam().query);
    // Has to stop the test on a parse error, because the next line dereferences the options.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(GetParam().holds(*parsed.options)) << GetParam().query;
}

// In BrokenEscapeStays "%25" decodes to "%", while "%zz" has no hex digits and stays as written,
// which gives "100%%zz.scn". Row names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlOptionsGood,
    testing::Values(
        UrlCase{"Empty", "", [](const Options& o) { return !o.mute && !o.seed && !o.script && !o.startScene; }},
        UrlCase{"JustTheMark", "?", [](const Options& o) { return !o.mute; }},
        UrlCase{"Mute", "?mute=1", [](const Options& o) { return o.mute; }},
        UrlCase{"MuteOff", "?mute=0", [](const Options& o) { return !o.mute; }},
        UrlCase{"Verbose", "?verbose=1&mute=false", [](const Options& o) { return o.verbose && !o.mute; }},
        UrlCase{"SeedAndScene", "?seed=42&start-scene=6",
                [](const Options& o) { return o.seed == 42u && o.startScene == 6; }},
        UrlCase{"WithoutTheMark", "seed=7", [](const Options& o) { return o.seed == 7u; }},
        UrlCase{"EscapedValue", "?app-list-url=http%3A%2F%2F127.0.0.1%3A8000%2Fapps",
                [](const Options& o) { return o.appListUrl == std::optional<std::string>("http://127.0.0.1:8000/apps"); }},
        UrlCase{"PlusIsASpace", "?script=my+scenarios/a%20b.scn",
                [](const Options& o) { return o.script == std::optional<std::string>("my scenarios/a b.scn"); }},
        UrlCase{"BrokenEscapeStays", "?script=100%25%zz.scn",
                [](const Options& o) { return o.script == std::optional<std::string>("100%%zz.scn"); }},
        UrlCase{"OthersAreThePagesBusiness", "?utm_source=x&window=9999x1&headless&seed=3",
                [](const Options& o) { return o.seed == 3u && !o.headless && o.windowSize.width == 1024; }}),
    [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST(UrlOptions, AreCheckedAsTheCommandLineIs) {
    for (const char* bad : {"?seed=many", "?start-scene=3", "?seed=", "?app-list-url=ftp://example.org/"}) {
        const ParseResult parsed = parseUrlOptions(bad);
        EXPECT_FALSE(parsed.ok()) << bad;
        EXPECT_FALSE(parsed.error.empty()) << bad;
    }
}

TEST(UrlOptions, AScriptIsAPathOnThePagesOwnSite) {
    // "..hidden" starts with two dots but is not a parent step, so the check has to compare whole
    // path segments.
    for (const char* good : {"scenarios/demo.scn", "demo.scn", "a/b/c.scn", "..hidden/x.scn"})
        EXPECT_EQ(checkSitePath(good), "") << good;
    for (const char* bad : {"", "/etc/passwd", "http://elsewhere.example/x.scn", "//elsewhere.example/x.scn",
                            "javascript:alert(1)", "../x.scn", "a/../../x.scn", "a/..", "a\\..\\x.scn", "\\\\host\\x"})
        EXPECT_NE(checkSitePath(bad), "") << bad;
}

}  // namespace
