// The XML reader under the property lists: what it keeps of a document and what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/XmlDocument.h"

using engine::XmlElement;
using engine::XmlError;

namespace {

// The byte order mark, declaration, doctype and the comments on both sides of the root must leave
// no trace in the tree. Only elements and their text are looked at afterwards.
TEST(XmlDocument, KeepsElementsAndTheirTextAndSkipsTheRest) {
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!-- made by hand -->\n"
        "<plist version='1.0'>\n"
        "  <dict>\n"
        "    <key>a &amp; b</key><string>&lt;x&gt; &quot;&apos; &#65;&#x42;&#xe9; &unknown;</string>\n"
        "    <key>c</key><string><![CDATA[<not a tag> & more]]></string>\n"
        "    <key>d</key><string>one<!-- gone -->two<?pi x?></string>\n"
        "    <key>e</key><true/>\n"
        "  </dict>\n"
        "</plist>\n"
        "<!-- after the root -->\n";
    XmlError error;
    const auto root = engine::parseXml(text, &error);
    ASSERT_TRUE(root) << error.what << " at line " << error.line;
    EXPECT_EQ(root->name, "plist");
    // The line breaks and indentation around the dict make no child of their own, so it is the
    // only one.
    ASSERT_EQ(root->children.size(), 1u);
    const XmlElement& dict = *root->children[0];
    // Four key and value pairs lie flat in document order: pair n has its key at 2n and its value
    // at 2n + 1. The count is asserted because the indexes below rely on it.
    ASSERT_EQ(dict.children.size(), 8u);
    EXPECT_EQ(dict.children[0]->text, "a & b");
    // &#65; is decimal for A, &#x42; hexadecimal for B, and &#xe9; becomes the two UTF-8 bytes C3
    // A9. A well-formed reference with an unknown name stays as written, whereas a bare ampersand
    // is refused (LoneAmpersand below).
    EXPECT_EQ(dict.children[1]->text, "<x> \"' AB\xC3\xA9 &unknown;");
    EXPECT_EQ(dict.children[3]->text, "<not a tag> & more");
    // Text on either side of a comment is joined into one string, and the processing instruction
    // adds nothing to it.
    EXPECT_EQ(dict.children[5]->text, "onetwo");
    EXPECT_EQ(dict.children[7]->name, "true");
    EXPECT_TRUE(dict.children[7]->children.empty());
}

struct Refused {
    const char* name;
    std::string xml;
    // A part of the message, not the whole of it.
    const char* what;
    int line;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class XmlDocumentRefuses : public testing::TestWithParam<Refused> {};

TEST_P(XmlDocumentRefuses, SayingWhatAndWhere) {
    const Refused& c = GetParam();
    XmlError error;
    EXPECT_FALSE(engine::parseXml(c.xml, &error));
    EXPECT_NE(error.what.find(c.what), std::string::npos) << error.what;
    EXPECT_EQ(error.line, c.line) << error.what;
}

// The outermost element counts as depth 1: nested(2) is "<a><a></a></a>".
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDocumentRefuses,
    testing::Values(Refused{"Empty", "", "no root element", 1},
                    Refused{"OnlyText", "emissionRate = 10", "text outside the root element", 1},
                    Refused{"MismatchedEnd", "<a>\n<b>\n</a>", "</a> does not match <b>", 3},
                    Refused{"Unclosed", "<a>\n<b></b>\n", "<a> is not closed", 3},
                    Refused{"TwoRoots", "<a/>\n<b/>", "a second root element", 2},
                    Refused{"TextAfterRoot", "<a/>x", "text outside the root element", 1},
                    Refused{"UnquotedAttribute", "<a v=1/>", "without quotes", 1},
                    Refused{"AttributeWithoutValue", "<a v/>", "without a value", 1},
                    Refused{"UnclosedComment", "<a><!-- x</a>", "unclosed comment", 1},
                    Refused{"UnclosedCdata", "<a><![CDATA[x</a>", "unclosed CDATA", 1},
                    Refused{"LoneAmpersand", "<a>fish & chips</a>", "starts no reference", 1},
                    Refused{"ReferenceToNothing", "<a>&#0;</a>", "no character", 1},
                    Refused{"ReferencePastUnicode", "<a>&#x110000;</a>", "past Unicode", 1},
                    Refused{"BadName", "<1a/>", "name was expected", 1},
                    Refused{"TooDeep", nested(engine::kMaxXmlDepth + 1), "nested too deeply", 1}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// With TooDeep above, this pins the limit from both sides: kMaxXmlDepth levels parse, one more is
// refused.
TEST(XmlDocument, TakesDepthUpToItsLimit) {
    XmlError error;
    EXPECT_TRUE(engine::parseXml(nested(engine::kMaxXmlDepth), &error)) << error.what;
}

}  // namespace
