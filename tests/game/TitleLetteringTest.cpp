// The title's lettering as built, at 1x and 2x: each word is coloured letters with a
// white rim and a cocoa rim round them, fill and rims one shape. A white band inside the
// letters (the fill shrunk to a thin line within white ones) reads as a doubled title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/io/Image.h"
#include "tests/support/GameFixture.h"

namespace {

enum class Ink { Other, Fill, White };

struct Rgb {
    int r, g, b;
};
constexpr Rgb kFills[] = {{0xff, 0x8f, 0xab}, {0x7a, 0x4a, 0x2e}};  // "Cone", "Kitchen"

Ink inkAt(const engine::Image& picture, int x, int y) {
    const std::uint8_t* p = picture.getData() + (static_cast<std::size_t>(y) * picture.getWidth() + x) * 4;
    if (p[3] < 200) return Ink::Other;
    if (p[0] > 235 && p[1] > 235 && p[2] > 235) return Ink::White;
    for (const Rgb& fill : kFills)
        if (std::abs(p[0] - fill.r) < 24 && std::abs(p[1] - fill.g) < 24 && std::abs(p[2] - fill.b) < 24) return Ink::Fill;
    return Ink::Other;
}

struct Density {
    const char* file;
    int scale;
};
void PrintTo(const Density& d, std::ostream* os) { *os << d.file; }

// The session brings the picture decoder.
class TitleLetteringTest : public GameFixture, public ::testing::WithParamInterface<Density> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        std::string error;
        auto decoded = engine::Image::decodeFile(std::string(std::getenv("CONE_ASSETS")) + "/" + GetParam().file, &error);
        ASSERT_TRUE(decoded) << error;
        picture = std::move(*decoded);
        ASSERT_EQ(picture.getWidth(), 740 * GetParam().scale);
    }
    // The letters' band in the picture's design units (740 x 210), right of the little
    // cone that leans on the first letter.
    int left() const { return 90 * GetParam().scale; }
    int right() const { return 700 * GetParam().scale; }
    int top() const { return 60 * GetParam().scale; }
    int bottom() const { return 165 * GetParam().scale; }
    engine::Image picture;
};

TEST_P(TitleLetteringTest, TheFillIsTheLetterAndTheWhiteOnlyItsRim) {
    long fill = 0, white = 0;
    for (int y = top(); y < bottom(); ++y)
        for (int x = left(); x < right(); ++x) {
            const Ink ink = inkAt(picture, x, y);
            fill += ink == Ink::Fill;
            white += ink == Ink::White;
        }
    ASSERT_GT(fill + white, 0) << "no lettering found";
    // A rim a few units wide round letters about fifteen units thick: most of it is fill.
    EXPECT_GT(static_cast<double>(fill) / static_cast<double>(fill + white), 0.5)
        << fill << " fill pixels, " << white << " white";
}

INSTANTIATE_TEST_SUITE_P(Densities, TitleLetteringTest,
                         ::testing::Values(Density{"kaichang/title.png", 1}, Density{"kaichang/title@2x.png", 2}),
                         [](const ::testing::TestParamInfo<Density>& info) {
                             return info.param.scale == 1 ? std::string("At1x") : std::string("At2x");
                         });

}  // namespace
