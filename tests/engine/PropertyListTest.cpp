// XML property lists as the particle files use them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Fixtures.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"

using engine::PlistValue;

namespace {

// Joins with the path operator, so an empty name yields the io fixture directory with a trailing
// separator.
std::string fixturePath(const std::string& name) {
    return (std::filesystem::path(fixturesDir()) / "io" / name).string();
}

// Wraps a body in a well-formed header and root, so a case built with it can only fail because of
// the body. The body starts on the third line of the text.
std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n"; }

// The root and the dictionary are checked with ASSERT because the lines after them dereference
// both, and a null there would crash the whole test program instead of failing one test.
TEST(PropertyList, ReadsEveryValueTypeInFileOrder) {
    std::string error;
    const auto root = engine::readPropertyListFile(fixturePath("particle.plist"), &error);
    ASSERT_TRUE(root) << error;
    const PlistValue::Dict* dict = root->dict();
    ASSERT_NE(dict, nullptr);

    std::vector<std::string> keys;
    for (const auto& entry : *dict) keys.push_back(entry.first);
    // The dictionary is compared as a sequence of pairs: "angle" is expected twice, so a repeated
    // key stays in the list even though find reaches only the first one.
    EXPECT_EQ(keys, (std::vector<std::string>{"maxParticles", "duration", "angle", "emitterType", "textureFileName",
                                              "editorVersion", "yCoordFlipped", "rotationIsDir", "textureImageData",
                                              "colors", "angle"}));

    // An <integer> answers to both integer() and number(). The reverse does not hold: a <real>
    // gives no integer.
    EXPECT_EQ(root->find("maxParticles")->integer(), 120);
    EXPECT_EQ(root->find("maxParticles")->number(), 120.0);
    EXPECT_EQ(root->find("duration")->number(), -1.0);
    EXPECT_EQ(root->find("angle")->number(), 90.5) << "the first of a repeated key wins";
    EXPECT_EQ(*root->find("textureFileName")->string(), "star.png");
    EXPECT_EQ(root->find("yCoordFlipped")->boolean(), true);
    EXPECT_EQ(root->find("rotationIsDir")->boolean(), false);
    // data() hands out the decoded bytes, not the base64 text, which is why they can be compared
    // with plain text below.
    const PlistValue::Data* data = root->find("textureImageData")->data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data->begin(), data->end()), "hello, cone");

    const PlistValue::Array* colors = root->find("colors")->array();
    ASSERT_NE(colors, nullptr);
    // The size must be certain before the elements are indexed, since [1] on a shorter array would
    // read past its end.
    ASSERT_EQ(colors->size(), 2u);
    EXPECT_EQ((*colors)[0].find("r")->number(), 1.0);
    EXPECT_EQ((*colors)[1].integer(), 3);

    // A key the engine does not know is carried like any other and harms nothing.
    EXPECT_EQ(*root->find("editorVersion")->string(), "7.2");
    EXPECT_EQ(root->find("noSuchKey"), nullptr);
}

// Accessors never convert: the string "12" is no number, 2.5 is not cut to 2, and true is not 1.
// Scalars come back empty and strings or containers as null, so a caller handles a wrong type just
// as it handles a missing value.
TEST(PropertyList, AWrongTypeCountsAsAbsent) {
    const auto root = engine::parsePropertyList(
        plist("<dict><key>s</key><string>12</string><key>r</key><real>2.5</real><key>b</key><true/></dict>"), "t");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->find("s")->number());
    EXPECT_FALSE(root->find("r")->integer());
    EXPECT_EQ(root->find("r")->string(), nullptr);
    EXPECT_FALSE(root->find("b")->number());
    EXPECT_EQ(root->find("b")->dict(), nullptr);
    EXPECT_EQ(root->find("s")->find("x"), nullptr) << "find on a non-dictionary";
}

TEST(PropertyList, FindsFilesThroughSearchPaths) {
    engine::FileUtils::getInstance()->setDefaultPath(std::filesystem::path(fixturePath("")).parent_path().string());
    engine::FileUtils::getInstance()->addSearchPath("io");
    std::string error;
    EXPECT_TRUE(engine::readPropertyListFile("particle.plist", &error)) << error;
    // A file that is not found must fail with its name in the error, so the message can be traced
    // to the file asked for.
    EXPECT_FALSE(engine::readPropertyListFile("missing.plist", &error));
    EXPECT_NE(error.find("missing.plist"), std::string::npos) << error;
    // FileUtils is shared by the whole process, so paths left set would leak into later tests. The
    // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    engine::FileUtils::getInstance()->reset();
}

// Opens and closes the same number of arrays: depth 2 gives <array><array></array></array>. The
// XML is well formed, so depth is the only thing a parser can object to.
std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

// One bad input and a fragment its error must contain. The name also becomes the test's suffix, so
// it must be unique and use only letters and digits.
struct Malformed {
    const char* name;
    std::string xml;
    const char* errorHas;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Malformed; without it a failure would print the struct's raw bytes.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class PropertyListMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(PropertyListMalformed, NamesTheFileAndTheFault) {
    const Malformed& c = GetParam();
    std::string error;
    EXPECT_FALSE(engine::parsePropertyList(c.xml, "fire.plist", &error));
    // rfind with position 0 can only match at the very start, so this checks that the message
    // begins with the file name.
    EXPECT_EQ(error.rfind("fire.plist: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    // The message must stay on one line even when the input itself spans several.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The fragments pin down where an error points: nested keys are joined as 'e/speed', array items
// count from zero, so the second is '[1]', and of two keys in a row the first, 'life', is blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyListMalformed,
    testing::Values(
        Malformed{"UnclosedTag", plist("<dict>\n<key>a</key>\n<string>x</dict>"), "malformed XML"},
        Malformed{"NotXml", "emissionRate = 10", "malformed XML"},
        Malformed{"WrongRoot", "<dict><key>a</key><true/></dict>", "not <plist>"},
        Malformed{"EmptyPlist", plist(""), "holds no value"},
        Malformed{"TwoRoots", plist("<dict/><dict/>"), "more than one value"},
        Malformed{"KeyWithoutValue", plist("<dict><key>life</key></dict>"), "key 'life' has no value"},
        Malformed{"TwoKeysInARow", plist("<dict><key>life</key><key>speed</key><real>1</real></dict>"),
                  "key 'life' has no value"},
        Malformed{"ValueWithoutKey", plist("<dict><real>1</real></dict>"), "<real> in a <dict> has no <key>"},
        Malformed{"BadInteger", plist("<dict><key>maxParticles</key><integer>12abc</integer></dict>"),
                  "at 'maxParticles': <integer> holds '12abc'"},
        Malformed{"BadReal", plist("<dict><key>e</key><dict><key>speed</key><real>fast</real></dict></dict>"),
                  "at 'e/speed': <real> holds 'fast', which is not a number"},
        Malformed{"EmptyReal", plist("<dict><key>speed</key><real></real></dict>"), "not a number"},
        Malformed{"BadArrayItem", plist("<array><integer>1</integer><integer>x</integer></array>"), "at '[1]'"},
        Malformed{"UnknownElement", plist("<dict><key>a</key><colour>red</colour></dict>"), "unknown element <colour>"},
        Malformed{"BadBase64", plist("<dict><key>t</key><data>no*base64</data></dict>"), "not valid base64"},
        Malformed{"TooDeep", plist(nestedArrays(100)), "nested too deeply"}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

}  // namespace
