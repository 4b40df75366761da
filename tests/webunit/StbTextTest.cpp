// The browser's text (stb_truetype): white glyphs on transparent pixels, sized by the font's
// em, lines only at the text's own breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/Image.h"
#include "engine/platform/web/StbTextRasterizer.h"

using engine::Image;

namespace {

// The pixel ranges in these tests are tied to this face, and on a machine without the file the
// draws fail.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A failed rasterize is recorded but does not stop the test, so the caller goes on with whatever
// the image holds.
Image draw(engine::web::StbTextRasterizer& text, const std::string& what, float size) {
    Image out;
    std::string error;
    EXPECT_TRUE(text.rasterize(what, kFont, size, out, &error)) << error;
    return out;
}

// A column counts once if any pixel in it has alpha above zero; the inner loop stops at the first
// hit.
int inkColumns(const Image& image) {
    int columns = 0;
    for (int x = 0; x < image.getWidth(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.getHeight() && !ink; ++y)
            ink = image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4 + 3] > 0;
        columns += ink;
    }
    return columns;
}

TEST(StbText, DrawsWhiteInkSizedByTheEm) {
    engine::web::StbTextRasterizer text;
    // At size 20 the line is (0.928 + 0.236) * 20 = 23.28 pixels high, so 23 to 25 pass.
    const Image leave = draw(text, "Leave", 20);
    // DejaVu Sans Bold: ascent 0.928 em, descent 0.236 em.
    EXPECT_NEAR(leave.getHeight(), 24, 1);
    EXPECT_GT(leave.getWidth(), 45);
    EXPECT_LT(leave.getWidth(), 75);
    EXPECT_GT(inkColumns(leave), leave.getWidth() * 2 / 3) << "ink across the line";
    const std::uint8_t* p = leave.getData();
    // Bytes stop at 255, so the sum is reached only when red, green and blue are all full, and
    // transparent pixels must be white too.
    for (std::size_t i = 0; i < leave.getDataSize(); i += 4) ASSERT_EQ(p[i] + p[i + 1] + p[i + 2], 3 * 255);
    const Image big = draw(text, "Leave", 40);
    // Whole-pixel sizes need not double exactly: 23.28 rounds up to 24, but 46.56 to 47, not 48.
    EXPECT_NEAR(big.getWidth(), 2 * leave.getWidth(), 3);
    EXPECT_NEAR(big.getHeight(), 2 * leave.getHeight(), 2);
}

TEST(StbText, BreaksLinesOnlyAtTheTextsOwnBreaks) {
    engine::web::StbTextRasterizer text;
    const Image one = draw(text, "Pizza Oven and a very long name", 20);
    const Image two = draw(text, "Pizza Oven\nDino Dig", 20);
    const Image oneShort = draw(text, "Pizza Oven", 20);
    EXPECT_EQ(two.getWidth(), oneShort.getWidth()) << "the wider line sets the width";
    // With a 24-pixel line, the two-line picture must be 37 to 59 high.
    EXPECT_GT(two.getHeight(), one.getHeight() * 3 / 2);
    EXPECT_LT(two.getHeight(), one.getHeight() * 5 / 2);
    EXPECT_EQ(draw(text, "Crème", 20).getHeight(), one.getHeight()) << "UTF-8 reads as one line";
}

TEST(StbText, EmptyTextIsAnEmptyPictureAndAMissingFontAnError) {
    engine::web::StbTextRasterizer text;
    // Empty text must also succeed, since draw expects true.
    EXPECT_TRUE(draw(text, "", 20).empty());
    Image out;
    std::string error;
    EXPECT_FALSE(text.rasterize("Leave", "/no/such/font.ttf", 20, out, &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
    // The font path is valid here, so the refusal comes from the text's size.
    EXPECT_FALSE(text.rasterize(std::string(2000, 'W'), kFont, 40, out, &error)) << "past the largest picture";
}

}  // namespace
