// Text labels in TrueType and bitmap fonts.
#include <cstdlib>

#include "tests/support/Fixtures.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Each test gets a headless scene from the base fixture and reads back rendered frames, so a label
// is checked by its measured size as well as by the pixels it leaves.
class LabelTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Fixture-relative names such as fonts/tiny.fnt are found through this extra search path.
        FileUtils::getInstance()->addSearchPath(fixturesDir());
    }
    // Number of pixels in the frame that are not black.
    static int litPixels(const Image& shot, Color4B* sample = nullptr) {
        // A pixel counts when its three channels add up to more than 200: pure red (255) counts, a
        // dim grey of 60, 60, 60 (180) does not. That keeps faint antialiased edges out of the
        // count.
        int lit = 0;
        // Steps one RGBA pixel at a time, four bytes each.
        for (std::size_t i = 0; i < shot.getDataSize(); i += 4) {
            const std::uint8_t* p = shot.getData() + i;
            if (p[0] + p[1] + p[2] > 200) {
                ++lit;
                // Overwritten on each hit, so the caller ends up with the last lit pixel in buffer
                // order. If nothing is lit the sample keeps the value it came in with.
                if (sample) *sample = {p[0], p[1], p[2], 255};
            }
        }
        return lit;
    }
};

TEST_F(LabelTest, MissingFontFallsBackAndTextDrawsTinted) {
    auto label = Label::createWithTTF("Hello", "fonts/not-there.ttf", 24);
    // A font file that cannot be found must still give a label with measurable text. These are
    // assertions because the drawing checks below mean nothing for a label without a size.
    ASSERT_GT(label->getContentSize().width, 20);
    ASSERT_GT(label->getContentSize().height, 10);
    label->setPosition(100, 75);
    label->setColor({255, 0, 0});
    scene->addChild(label.get());
    Color4B sample;
    EXPECT_GT(litPixels(frame(), &sample), 20);
    // With green and blue at zero, the sample passed the brightness threshold on red alone, so its
    // red is at least 201. Any white left by an unapplied tint would show up here.
    EXPECT_EQ(sample.g, 0);
    EXPECT_EQ(sample.b, 0);
}

TEST_F(LabelTest, SetStringResizesAndEmptyTextDrawsNothing) {
    auto label = Label::createWithTTF("I", Label::kFallbackFont, 20);
    const float narrow = label->getContentSize().width;
    label->setString("IIIIIIII");
    EXPECT_EQ(label->getString(), "IIIIIIII");
    // Eight letters against one: the factor of four is deliberately loose, so the check does not
    // depend on exact advances or side bearings.
    EXPECT_GT(label->getContentSize().width, narrow * 4);
    // The same label goes from text to empty, so the frame below also shows that no glyphs of the
    // earlier string are left behind.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setPosition(100, 75);
    scene->addChild(label.get());
    EXPECT_EQ(litPixels(frame()), 0);
}

TEST_F(LabelTest, BitmapGlyphsArePlacedWithOffsetsAndKerning) {
    auto label = BitmapLabel::create("AB", "fonts/tiny.fnt");
    ASSERT_TRUE(label->hasFont());
    // A advances 5, the pair kerns by -2, B advances 8; one line of 10.
    EXPECT_EQ(label->getContentSize(), Size(11, 10));
    // Anchoring at the lower left corner puts the 11 by 10 label at 20..31 × 20..30 in the window,
    // which makes the probe points easy to derive. The probe at x = 32 lies just past the right
    // edge.
    label->setAnchorPoint({0, 0});
    label->setPosition(20, 20);
    scene->addChild(label.get());
    const Image shot = frame();
    const struct {
        Vec2 at;
        Color4B expect;
    } probes[] = {
        {{22, 27}, {255, 0, 0, 255}},  // A's top half: the page's top rows
        {{22, 22}, {0, 0, 255, 255}},  // A's bottom half
        {{27, 25}, {0, 255, 0, 255}},  // B, pulled in by the kerning
        {{32, 25}, {0, 0, 0, 255}},
        {{22, 20.2f}, {0, 0, 0, 255}},  // below the glyphs: the y offset
    };
    for (const auto& p : probes) EXPECT_PRED2(near, at(shot, p.at.x, p.at.y), p.expect) << p.at.x << "," << p.at.y;
}

TEST_F(LabelTest, BitmapLinesStackAndUnknownCharactersAreSkipped) {
    auto label = BitmapLabel::create("A", "fonts/tiny.fnt");
    // The second line is the wider one and sets the width. A and B are separated by a space there,
    // so their kerning of -2 does not apply; with it the width would be 14. The two lines of 10
    // give the height.
    label->setString("A\nA B?");
    EXPECT_EQ(label->getString(), "A\nA B?");
    EXPECT_EQ(label->getContentSize(), Size(16, 20));  // 5 + 3 + 8; "?" has no glyph
}

// A missing font still yields a label object that can be added and drawn; hasFont is how a caller
// tells the difference.
TEST_F(LabelTest, MissingBitmapFontGivesAnEmptyLabel) {
    auto label = BitmapLabel::create("12", "fonts/none.fnt");
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    scene->addChild(label.get());
    EXPECT_EQ(litPixels(frame()), 0);
}

TEST(BitmapFontTest, MalformedDescriptionsNameTheLine) {
    // Each error is a fragment looked up inside the reported message, so the wording around it may
    // change without breaking the table.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"page id=0 file=\"a.png\"\n", "no common line"},
        {"common lineHeight=10\n", "no page line"},
        {"common lineHeight=ten\npage id=0 file=\"a.png\"\n", "line 1: bad lineHeight"},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=4\n", "line 3: no height"},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=4 height=4 xadvance=4 page=2\n",
         "names a missing page"},
        // Numbers that fit no glyph, page or pair; read as they are they would not even convert.
        {"common lineHeight=nan\n", "line 1: bad lineHeight \"nan\""},
        {"common lineHeight=10\npage id=1e30 file=\"a.png\"\n", "line 2: bad page id"},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=inf x=0 y=0 width=4 height=4 xadvance=4\n",
         "line 3: bad id"},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=1e30 x=0 y=0 width=4 height=4 xadvance=4\n",
         "line 3: bad char id"},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=4 height=4 xadvance=4 page=1e10\n",
         "line 3: bad char page"},
        {"common lineHeight=10\npage id=0 file=\"a.png\"\nkerning first=-66 second=65 amount=1\n",
         "line 3: bad kerning pair"},
    };
    for (const auto& c : cases) {
        // A fresh font and error for each row keep one failed parse from influencing the next.
        BitmapFont font;
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(c.text, font, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    BitmapFont font;
    // The accepted case covers carriage returns before the line feeds, quoted values containing
    // spaces, and a null error pointer.
    EXPECT_TRUE(BitmapFont::parse("info face=\"Two Words\" size=8\r\ncommon lineHeight=12 base=9\r\n"
                                  "page id=0 file=\"p q.png\"\r\nchar id=49 x=1 y=2 width=3 height=4 xadvance=5\r\n",
                                  font, nullptr));
    EXPECT_EQ(font.pages.at(0), "p q.png");
    EXPECT_EQ(font.lineHeight, 12);
    // Glyphs are keyed by character code, here 49, and the source rectangle takes x, y, width and
    // height in that order.
    EXPECT_EQ(font.glyphs.at(49).source, Rect(1, 2, 3, 4));
}

}  // namespace
