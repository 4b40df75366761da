/*
 * Exercises parseOptions, which turns a list of arguments into a ParseResult holding either
 * options or an error text. Two tests are tables: a row carries its arguments with either a
 * predicate on the parsed options or a piece of the expected error, and a loop feeds the rows to
 * the parser. The other tests cover the defaults, the argc/argv form, the usage text and the
 * answer to a refused start scene, which is compared with the screen table itself. There is no
 * fixture, so a test depends on nothing but the arguments it passes in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/support/ScreenCases.h"

namespace {

// The expectation is a predicate, so a row names only the fields it is about; a change to other
// fields goes unnoticed by it.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const Options&)> holds;
    const char* what;
};

// errorContains is a fragment of the message. A row can pin the wording, or just the echoed value
// such as "not '800x'".
struct BadCase {
    std::vector<std::string> args;
    std::string errorContains;
};

// Brackets keep empty arguments and spaces visible in a failure: {"--assets", ""} prints as
// "[--assets] [] ".
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += "[" + a + "] ";
    return text;
}

}  // namespace

TEST(Options, NoArgumentsGiveTheDefaults) {
    const ParseResult r = parseOptions({});
    // options may be dereferenced only once ok() holds, so this has to be an ASSERT, which leaves
    // the test on failure.
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = *r.options;
    EXPECT_EQ(o.windowSize, engine::Size(1024, 680));
    EXPECT_FALSE(o.fullscreen || o.mute || o.headless || o.verbose || o.help || o.version);
    // These are tested for presence, not content: an address given as an empty string would still
    // count as set.
    EXPECT_FALSE(o.appListUrl || o.assets || o.script || o.seed);
    EXPECT_EQ(o.renderer, "auto");
}

TEST(Options, GoodValuesAreTaken) {
    // The limits are taken from the inside here and from the outside in the table of bad values:
    // 320 and 8192 pass while 319 and 8193 are refused, and seed 4294967295 passes while
    // 4294967296 does not fit in 32 bits.
    const std::vector<GoodCase> cases = {
        {{"--window", "800x600"}, [](const Options& o) { return o.windowSize == engine::Size(800, 600); }, "window"},
        {{"--window=1920X1080"}, [](const Options& o) { return o.windowSize == engine::Size(1920, 1080); }, "window ="},
        {{"--window", "320x8192"}, [](const Options& o) { return o.windowSize == engine::Size(320, 8192); }, "edges"},
        {{"--fullscreen", "--mute", "--verbose"}, [](const Options& o) { return o.fullscreen && o.mute && o.verbose; }, "flags"},
        {{"--app-list-url", "http://apps.example.com/list"},
         [](const Options& o) { return o.appListUrl == "http://apps.example.com/list"; }, "http"},
        {{"--app-list-url=HTTPS://apps.example.com"}, [](const Options& o) { return o.appListUrl == "HTTPS://apps.example.com"; }, "https"},
        {{"--assets", "/opt/cone kitchen/assets"}, [](const Options& o) { return o.assets == "/opt/cone kitchen/assets"; }, "assets"},
        {{"--headless", "--script", "play.scn"}, [](const Options& o) { return o.headless && o.script == "play.scn"; }, "script"},
        {{"--seed", "0"}, [](const Options& o) { return o.seed == 0u; }, "seed 0"},
        {{"--seed", "4294967295"}, [](const Options& o) { return o.seed == 4294967295u; }, "seed max"},
        {{"--seed", "1", "--seed", "7"}, [](const Options& o) { return o.seed == 7u; }, "last wins"},
        {{"--help"}, [](const Options& o) { return o.help; }, "help"},
        {{"--renderer", "software"}, [](const Options& o) { return o.renderer == "software"; }, "renderer software"},
        {{"--renderer=opengl"}, [](const Options& o) { return o.renderer == "opengl"; }, "renderer opengl"},
        {{"--renderer", "auto"}, [](const Options& o) { return o.renderer == "auto"; }, "renderer auto"},
        {{"--version"}, [](const Options& o) { return o.version; }, "version"},
        {{"--start-scene", "6"}, [](const Options& o) { return o.startScene == 6; }, "a kitchen screen"},
        {{"--start-scene", "9"}, [](const Options& o) { return o.startScene == 9; }, "the show"},
        {{"--headless", "--monkey", "10", "--monkey-at-gate"},
         [](const Options& o) { return o.monkey == 10 && o.monkeyAtGate; }, "a monkey at the parents' gate"},
    };
    for (const GoodCase& c : cases) {
        const ParseResult r = parseOptions(c.args);
        // A refused row ends the whole test, because the next line reads the options; the rows
        // after it are then not tried.
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_TRUE(c.holds(*r.options)) << c.what << ": " << joined(c.args);
    }
}

TEST(Options, BadValuesGiveOneClearLine) {
    // A row checks one fragment, so "--start-scene 3" stands twice: once for the list of screens
    // and once for the echoed number. The row "--window --fullscreen" shows that a following
    // option is not swallowed as the missing value.
    const std::vector<BadCase> cases = {
        {{"--window", "abc"}, "--window wants WxH, like 1024x680, not 'abc'"},
        {{"--renderer", "vulkan"}, "--renderer wants software, opengl or auto, not 'vulkan'"},
        {{"--renderer", "Software"}, "not 'Software'"},
        {{"--window", "800"}, "not '800'"},
        {{"--window", "800x"}, "not '800x'"},
        {{"--window", "x600"}, "not 'x600'"},
        {{"--window", "-800x600"}, "not '-800x600'"},
        {{"--window", "800x600x2"}, "not '800x600x2'"},
        {{"--window", " 800x600"}, "not ' 800x600'"},
        {{"--window", "319x600"}, "320 to 8192"},
        {{"--window", "800x8193"}, "320 to 8192"},
        {{"--window", "0x0"}, "320 to 8192"},
        {{"--window"}, "--window wants WxH"},
        {{"--window", "--fullscreen"}, "--window wants WxH"},
        {{"--app-list-url", "ftp://apps.example.com"}, "--app-list-url wants an http or https URL"},
        {{"--app-list-url", "file:///etc/passwd"}, "not 'file:///etc/passwd'"},
        {{"--app-list-url", "apps.example.com"}, "not 'apps.example.com'"},
        {{"--app-list-url", "http://"}, "--app-list-url wants"},
        {{"--app-list-url", "http://a b"}, "--app-list-url wants"},
        {{"--seed", "-1"}, "--seed wants a whole number"},
        {{"--seed", "4294967296"}, "--seed wants a whole number"},
        {{"--seed", "12abc"}, "not '12abc'"},
        {{"--seed="}, "--seed wants a whole number"},
        {{"--assets", ""}, "--assets wants a folder"},
        {{"--script"}, "--script wants a file"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"play.scn"}, "unexpected argument 'play.scn'"},
        // The screens without a view (the step map, the trophy room) and numbers without a screen.
        {{"--start-scene", "3"}, "--start-scene wants one of the screens 1 logo, 2 title, 4 select, "},
        {{"--start-scene", "3"}, "not '3'"},
        {{"--start-scene", "10"}, "not '10'"},
        {{"--start-scene", "0"}, "not '0'"},
        {{"--start-scene", std::to_string(numberWithoutScreen())}, "not '" + std::to_string(numberWithoutScreen()) + "'"},
    };
    for (const BadCase& c : cases) {
        const ParseResult r = parseOptions(c.args);
        // EXPECT is enough here, since nothing reads the options of a refused line, and so every
        // row is reported in one run.
        EXPECT_FALSE(r.ok()) << joined(c.args);
        EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << joined(c.args) << " said: " << r.error;
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check.
        EXPECT_EQ(r.error.rfind("cone-kitchen: ", 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(Options, TheProgramNameIsNotAnArgument) {
    const char* argv[] = {"/usr/bin/cone-kitchen", "--window", "640x480", "--mute"};
    // The count of 4 includes argv[0]. Were the program path parsed too, it would be refused like
    // the stray "play.scn" in the table of bad values.
    const ParseResult r = parseOptions(4, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options->windowSize, engine::Size(640, 480));
    EXPECT_TRUE(r.options->mute);
}

TEST(Options, UsageNamesEveryOption) {
    const std::string text = usage();
    // Options are looked for together with their value names, but one by one, so their order and
    // layout in the usage text are free.
    for (const char* option : {"--window WxH", "--fullscreen", "--mute", "--app-list-url URL", "--assets DIR", "--headless",
                               "--script FILE", "--seed N", "--verbose", "--help", "--version", "--monkey-at-gate"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    // This one is a single run of text, so order and separators count as well; a new screen
    // between 4 and 9 means changing it.
    EXPECT_NE(text.find("4 select, 5 batter, 6 cone, 7 icecream, 8 dressup, 9 show"), std::string::npos)
        << "the start screens come from the screen table";
}

// A refused number is answered with every screen of the table that a run can start on.
TEST(Options, ARefusedScreenIsAnsweredWithEveryScreenOfTheTableWithAView) {
    const ParseResult r = parseOptions({"--start-scene", "3"});
    ASSERT_FALSE(r.ok());
    for (const TovoScreen& screen : tovoScreens()) {
        // Built the way the message writes an entry, number, space, name, as in "4 select".
        const std::string entry = std::to_string(screen.scene) + " " + screen.name;
        // Both directions are checked, so a screen added to the table is covered without touching
        // this test, whether or not it has a view.
        if (screen.makeView)
            EXPECT_NE(r.error.find(entry), std::string::npos) << entry << " missing in: " << r.error;
        else
            EXPECT_EQ(r.error.find(entry), std::string::npos) << entry << " has no view, in: " << r.error;
    }
}
