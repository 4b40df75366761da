/*
 * Checks that the layout reader turns a JSON layout into a tree of scene nodes with an optional
 * timeline, and that a layout it rejects gives a null document and an exact error text. A sample
 * from the fixtures goes through load, while most tests hand their JSON straight to parse, whose
 * second argument is the name put in front of errors. Accepted layouts are checked by finding
 * nodes by path or name in the built tree, rejected ones mainly through a table. A picture or
 * particle file that cannot be found leaves an empty node, whereas a wrongly typed known key fails
 * the whole document.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Fixtures.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Gives each test the headless scene set-up, since building sprites, labels and particle systems
// goes through the engine's shared services.
class LayoutReaderTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Layout files and the pictures named inside them, such as layouts/pictures/star.png, are
        // both given relative to this folder.
        FileUtils::getInstance()->setDefaultPath(fixturesDir());
    }
};

// The node classes the sample test tells apart; Plain stands for whatever is none of the other
// three.
enum class Kind { Plain, Sprite, Label, Particle };

// Tests the dynamic type, because the tree hands out plain Node pointers. A null pointer would
// also come back as Plain, so the caller asserts that the node exists before asking.
Kind kindOf(Node* n) {
    if (dynamic_cast<Sprite*>(n)) return Kind::Sprite;
    if (dynamic_cast<Label*>(n)) return Kind::Label;
    if (dynamic_cast<ParticleSystem*>(n)) return Kind::Particle;
    return Kind::Plain;
}

TEST_F(LayoutReaderTest, BuildsEveryNodeOfTheSampleWithItsKeysAndDefaults) {
    std::string error;
    auto doc = LayoutReader::load("layouts/sample.csb", &error);
    // On failure the document is null and the streamed error says why; going on would dereference
    // it.
    ASSERT_TRUE(doc) << error;
    ASSERT_TRUE(doc->root);
    EXPECT_EQ(doc->root->getName(), "root");
    EXPECT_EQ(doc->root->getContentSize(), Size(1024, 680));
    EXPECT_EQ(doc->designSize, Size(1024, 680));

    struct Case {
        // Slash-separated names starting below the root, so the root's own name is not part of the
        // path.
        const char* path;
        Kind kind;
        Vec2 position;
        Vec2 anchor;
        // A negative width means the size is not compared. The title uses this, because its size
        // depends on the measured text and font.
        Size size;
        Vec2 scale;
        float rotation;
        int opacity;
        bool visible;
        int tag;
        int z;
    };
    // Positions are local to the parent: cone/qiu is at (0, 130) although cone itself sits at
    // (512, 330). The label and the sprites other than wall have a centred anchor, while the plain
    // nodes and the particle system have theirs at (0, 0). The badge row is the one with an uneven
    // scale, a rotation and partial opacity, so a mix-up of the scale axes would show there.
    const Case cases[] = {
        {"wall", Kind::Sprite, {0, 0}, {0, 0}, {1024, 680}, {1, 1}, 0, 255, true, -1, -1},
        {"cone", Kind::Plain, {512, 330}, {0, 0}, {120, 200}, {1, 1}, 0, 255, true, -1, 0},
        {"cone/waffle", Kind::Sprite, {0, 0}, {0.5f, 0.5f}, {120, 200}, {1, 1}, 0, 255, true, -1, 0},
        {"cone/qiu", Kind::Sprite, {0, 130}, {0.5f, 0.5f}, {110, 100}, {1, 1}, 0, 255, true, 3, -1},
        {"star", Kind::Sprite, {200, 560}, {0.5f, 0.5f}, {64, 64}, {1, 1}, 0, 255, true, 7, 0},
        {"title", Kind::Label, {512, 625}, {0.5f, 0.5f}, {-1, -1}, {1, 1}, 0, 255, true, -1, 0},
        {"sparkle", Kind::Particle, {512, 470}, {0, 0}, {0, 0}, {1, 1}, 0, 255, true, -1, 0},
        {"hidden", Kind::Sprite, {900, 560}, {0.5f, 0.5f}, {64, 64}, {1, 1}, 0, 255, false, -1, 0},
        {"badge", Kind::Plain, {820, 150}, {0, 0}, {0, 0}, {1.5f, 0.75f}, 15, 128, true, -1, 0},
    };
    for (const Case& c : cases) {
        // Adds the node's path to any failure in this pass, since the checks below are shared by
        // all rows.
        SCOPED_TRACE(c.path);
        Node* n = findNodeByPath(doc->root, c.path);
        // Stops the whole test rather than this row, as the lines below dereference the node.
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(kindOf(n), c.kind);
        EXPECT_EQ(n->getPosition(), c.position);
        EXPECT_EQ(n->getAnchorPoint(), c.anchor);
        if (c.size.width >= 0) {
            EXPECT_EQ(n->getContentSize(), c.size);
        }
        EXPECT_FLOAT_EQ(n->getScaleX(), c.scale.x);
        EXPECT_FLOAT_EQ(n->getScaleY(), c.scale.y);
        EXPECT_FLOAT_EQ(n->getRotation(), c.rotation);
        EXPECT_EQ(n->getOpacity(), c.opacity);
        EXPECT_EQ(n->isVisible(), c.visible);
        EXPECT_EQ(n->getTag(), c.tag);
        EXPECT_EQ(n->getLocalZOrder(), c.z);
    }

    auto* title = dynamic_cast<Label*>(findNodeByPath(doc->root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Cone Kitchen");
    EXPECT_FLOAT_EQ(title->getFontSize(), 40);
    // Channels given one by one in hex, matching the "#rrggbb" form in which layouts write
    // colours.
    EXPECT_EQ(title->getColor(), (Color3B{0x7a, 0x4a, 0x2e}));
    // The sprite reports the picture under its full relative path, not just the file name.
    EXPECT_EQ(dynamic_cast<Sprite*>(findNodeByPath(doc->root, "star"))->getPictureName(), "layouts/pictures/star.png");
    // A nameless child is still there, under its parent.
    EXPECT_EQ(findNodeByPath(doc->root, "badge")->getChildrenCount(), 1u);

    ASSERT_TRUE(doc->timeline);
    // The duration is counted in frames, as are the key positions on the tracks.
    EXPECT_EQ(doc->timeline->duration, 60);
    EXPECT_EQ(doc->timeline->tracks.size(), 6u);
}

TEST_F(LayoutReaderTest, ChildrenDrawInZOrderWithTiesInDocumentOrder) {
    // The z values are a 2, b 0, c -1, d 0 and e 2, with b and d relying on the default of 0.
    // Sorting gives c, then b and d, then a and e. The ties must keep document order; a sort that
    // is not stable could give "cdbea" just as well.
    auto doc = LayoutReader::parse(R"({"root": {"children": [
        {"name": "a", "z": 2}, {"name": "b"}, {"name": "c", "z": -1}, {"name": "d"}, {"name": "e", "z": 2}]}})",
                                   "z.csb");
    ASSERT_TRUE(doc);
    std::string order;
    // Reads the child list itself, so the expected string also states that the list is held in
    // drawing order.
    for (const auto& child : doc->root->getChildren()) order += child->getName();
    EXPECT_EQ(order, "cbdae");
}

TEST_F(LayoutReaderTest, MissingPictureLeavesAnEmptySpriteAndTheDocumentLoads) {
    std::string error;
    // The sprite that lacks its picture comes first, so the sibling after it shows that reading
    // carries on.
    auto doc = LayoutReader::parse(R"({"root": {"children": [
        {"name": "gone", "type": "sprite", "picture": "no/such/picture.png", "position": [5, 6]},
        {"name": "next"}]}})",
                                   "missing.csb", &error);
    ASSERT_TRUE(doc) << error;
    auto* gone = dynamic_cast<Sprite*>(doc->root->getChildByName("gone"));
    ASSERT_NE(gone, nullptr);
    // The sprite stays in the tree with no texture and zero size, but its other keys, here the
    // position, are still applied. Code that looks the node up by name therefore keeps working.
    EXPECT_EQ(gone->getTexture(), nullptr);
    EXPECT_EQ(gone->getContentSize(), Size(0, 0));
    EXPECT_EQ(gone->getPosition(), Vec2(5, 6));
    EXPECT_NE(doc->root->getChildByName("next"), nullptr);
    testclock::tickFrames(1);  // and it draws without trouble
}

TEST_F(LayoutReaderTest, MissingParticleFileLeavesAFinishedEmptySystem) {
    // The "file" key is present but names nothing that exists, which is tolerated. Leaving the key
    // out altogether is an error, as the "particle without file" row of the table below shows.
    auto doc = LayoutReader::parse(R"({"root": {"children": [{"name": "p", "type": "particle", "file": "nope.plist"}]}})",
                                   "p.csb");
    ASSERT_TRUE(doc);
    auto* p = dynamic_cast<ParticleSystem*>(doc->root->getChildByName("p"));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->hasConfig());
    // Without a configuration the system reports itself finished at once, so code polling for its
    // end does not wait forever.
    EXPECT_TRUE(p->isFinished());
}

TEST_F(LayoutReaderTest, AMissingFileIsOneErrorNamingIt) {
    std::string error;
    // Unlike a missing picture, a missing layout file leaves nothing to build, so the result is
    // null and the message gives the name as it was asked for.
    EXPECT_FALSE(LayoutReader::load("nowhere.csb", &error));
    EXPECT_EQ(error, "nowhere.csb: not found in the search paths");
}

TEST_F(LayoutReaderTest, ASpriteGivenASizeKeepsIt) {
    auto doc = LayoutReader::parse(
        R"({"root": {"children": [{"name": "s", "type": "sprite", "picture": "layouts/pictures/star.png", "size": [10, 20]}]}})",
        "size.csb");
    ASSERT_TRUE(doc);
    // The same star picture measures 64 by 64 in the sample test; an explicit "size" must win over
    // the size taken from the picture.
    EXPECT_EQ(doc->root->getChildByName("s")->getContentSize(), Size(10, 20));
}

// --- malformed documents: one error naming file and node ---

struct BadDocument {
    // Names the row in the trace when a check fails; it takes no part in the comparison.
    const char* what;
    // The JSON handed to the parser, one fault per text so that the expected message is
    // unambiguous.
    const char* text;
    // The complete message, compared for equality, including the file name in front.
    const char* error;
};

// Node paths in messages join names with slashes. A nameless child appears as its zero-based
// index, so root/[1] is the second child, and a nameless root as (root). In a track, an empty
// "node" addresses the root and is reported as root. Track messages carry node and property once
// both are known; an unknown property is reported by track number alone. Key frames must strictly
// increase, so 5 followed by 5 is rejected, and with a duration of 10 frame 11 is out of range.
// The value -1e400 fails in the JSON parser, before there is a node to name.
const BadDocument kBadDocuments[] = {
    {"scale as text on a nested node", R"({"root": {"name": "root", "children": [{"name": "tool", "children": [
        {"name": "shui", "type": "sprite", "scale": "big"}]}]}})",
     R"(select.csb: root/tool/shui: "scale" must be a number or [sx, sy])"},
    {"scale pair of three", R"({"root": {"name": "root", "scale": [1, 2, 3]}})",
     R"(select.csb: root: "scale" must be a number or [sx, sy])"},
    {"nameless node by index", R"({"root": {"name": "root", "children": [{}, {"position": [1]}]}})",
     R"(select.csb: root/[1]: "position" must be [x, y])"},
    {"nameless root", R"({"root": {"rotation": "left"}})", R"(select.csb: (root): "rotation" must be a number)"},
    {"not an object", "[1, 2]", "select.csb: the document must be a JSON object"},
    {"no root", R"({"timeline": {"duration": 1}})", R"(select.csb: "root" is missing)"},
    {"version", R"({"version": 2, "root": {}})", R"(select.csb: "version" must be 1)"},
    {"child not an object", R"({"root": {"name": "r", "children": [3]}})", "select.csb: r/[0]: a node must be an object"},
    {"children not an array", R"({"root": {"name": "r", "children": {}}})",
     R"(select.csb: r: "children" must be an array of nodes)"},
    {"unknown type", R"({"root": {"name": "r", "type": "button"}})",
     R"(select.csb: r: "type" must be one of "node", "sprite", "label", "bmlabel", "particle")"},
    {"picture without sprite type", R"({"root": {"name": "r", "children": [{"name": "x", "picture": "a.png"}]}})",
     R"(select.csb: r/x: "picture" needs "type": "sprite")"},
    {"particle without file", R"({"root": {"name": "r", "children": [{"name": "p", "type": "particle"}]}})",
     R"(select.csb: r/p: a particle needs "file" (a .plist file))"},
    {"bmlabel without font", R"({"root": {"name": "r", "children": [{"name": "n", "type": "bmlabel", "text": "1"}]}})",
     R"(select.csb: r/n: a bmlabel needs "font" (a .fnt file))"},
    {"opacity out of range", R"({"root": {"name": "r", "opacity": 300}})",
     R"(select.csb: r: "opacity" must be a number from 0 to 255)"},
    {"short colour", R"({"root": {"name": "r", "color": "#12345"}})", R"(select.csb: r: "color" must be "#rrggbb")"},
    {"colour not hex", R"({"root": {"name": "r", "color": "#12345g"}})", R"(select.csb: r: "color" must be "#rrggbb")"},
    {"fractional tag", R"({"root": {"name": "r", "tag": 1.5}})", R"(select.csb: r: "tag" must be an integer)"},
    {"z as text", R"({"root": {"name": "r", "children": [{"name": "c", "z": "top"}]}})",
     R"(select.csb: r/c: "z" must be an integer)"},
    {"visible as number", R"({"root": {"name": "r", "visible": 1}})", R"(select.csb: r: "visible" must be true or false)"},
    {"negative size", R"({"root": {"name": "r", "size": [-1, 2]}})",
     R"(select.csb: r: "size" must be [w, h] with w, h >= 0)"},
    {"font size zero", R"({"root": {"name": "r", "type": "label", "fontSize": 0}})",
     R"(select.csb: r: "fontSize" must be a positive number)"},
    {"name not a string", R"({"root": {"name": 4}})", R"(select.csb: (root): "name" must be a string)"},
    {"timeline without duration", R"({"root": {}, "timeline": {}})",
     R"(select.csb: timeline: "duration" must be a whole number of frames >= 0)"},
    {"track to a missing node", R"({"root": {"children": [{"name": "a"}]}, "timeline": {"duration": 10, "tracks": [
        {"node": "a/b", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}]}]}})",
     R"(select.csb: timeline track 0 (a/b position): no node at "a/b")"},
    {"picture track on a plain node", R"({"root": {"children": [{"name": "a"}]}, "timeline": {"duration": 10, "tracks": [
        {"node": "a", "property": "picture", "keys": [{"frame": 0, "value": "x.png"}]}]}})",
     "select.csb: timeline track 0 (a picture): a picture track needs a sprite"},
    {"unknown property", R"({"root": {}, "timeline": {"duration": 10, "tracks": [
        {"node": "", "property": "colour", "keys": []}]}})",
     R"(select.csb: timeline track 0: "property" must be one of "position", "scale", "rotation", "opacity", "visible", "picture")"},
    {"no keys", R"({"root": {}, "timeline": {"duration": 10, "tracks": [{"node": "", "property": "rotation", "keys": []}]}})",
     R"(select.csb: timeline track 0 (root rotation): "keys" must be a non-empty array)"},
    {"key beyond the duration", R"({"root": {}, "timeline": {"duration": 10, "tracks": [
        {"node": "", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 11, "value": 5}]}]}})",
     R"(select.csb: timeline track 0 (root rotation) key 1: "frame" must be a whole number from 0 to the duration (10))"},
    {"frames going back", R"({"root": {}, "timeline": {"duration": 10, "tracks": [
        {"node": "", "property": "rotation", "keys": [{"frame": 5, "value": 0}, {"frame": 5, "value": 5}]}]}})",
     "select.csb: timeline track 0 (root rotation) key 1: frames must increase from key to key"},
    {"value of the wrong type", R"({"root": {}, "timeline": {"duration": 10, "tracks": [
        {"node": "", "property": "visible", "keys": [{"frame": 0, "value": "yes"}]}]}})",
     R"(select.csb: timeline track 0 (root visible) key 0: "value" must be true or false)"},
    {"unknown ease", R"({"root": {}, "timeline": {"duration": 10, "tracks": [
        {"node": "", "property": "opacity", "keys": [{"frame": 0, "value": 0, "ease": "bounce"}]}]}})",
     R"(select.csb: timeline track 0 (root opacity) key 0: "ease" must be "linear" or "easeInOut")"},
    {"number past a double", R"({"root": {"name": "r", "rotation": -1e400}})",
     "select.csb: number overflow parsing '-1e400'"},
};

TEST_F(LayoutReaderTest, AMalformedDocumentGivesOneErrorNamingFileAndNode) {
    for (const BadDocument& bad : kBadDocuments) {
        SCOPED_TRACE(bad.what);
        // Declared inside the loop, so a row that reports nothing cannot pass on the text of the
        // row before it.
        std::string error;
        EXPECT_FALSE(LayoutReader::parse(bad.text, "select.csb", &error));
        // Equality rather than a search, so a second message appended to the first would fail as
        // well.
        EXPECT_EQ(error, bad.error);
    }
}

TEST_F(LayoutReaderTest, BrokenJsonNamesLineAndColumn) {
    std::string error;
    // The doubled comma sits on the third line of the text, counting from one.
    EXPECT_FALSE(LayoutReader::parse("{\n  \"root\": {\n    \"name\": \"a\",,\n  }\n}", "broken.csb", &error));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The column and the parser's own wording after it are left open.
    EXPECT_EQ(error.rfind("broken.csb: parse error at line 3, column ", 0), 0u) << error;
}

TEST_F(LayoutReaderTest, UnknownKeysAreIgnored) {
    std::string error;
    // Unknown keys appear at document, node and timeline level, with values of several types, and
    // none of them is checked. The empty "tracks" array is accepted too, unlike an empty "keys"
    // array within a track.
    auto doc = LayoutReader::parse(R"({"generator": "tools/art/make_x.py", "author": "me", "root": {"name": "r", "comment": 5,
        "children": [{"name": "c", "whatever": [1, 2, 3]}]},
        "timeline": {"duration": 2, "speed": "fast", "tracks": []}})",
                                   "extra.csb", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_NE(doc->root->getChildByName("c"), nullptr);
}

TEST_F(LayoutReaderTest, ErrorsAreLoggedWhenNoErrorStringIsGiven) {
    ::testing::internal::CaptureStderr();
    // No error string is passed here, so the message has to go to standard error instead, which is
    // being captured from before the call.
    EXPECT_FALSE(LayoutReader::parse(R"({"root": {"name": "r", "z": "x"}})", "log.csb"));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // The logged text is the usual message plus a line feed and nothing else.
    EXPECT_EQ(logged, "log.csb: r: \"z\" must be an integer\n");
}

}  // namespace
