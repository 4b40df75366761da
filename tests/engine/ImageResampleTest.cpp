// Resampling a picture once at load: shrinking averages what each new pixel covers,
// enlarging interpolates, transparent pixels lend no colour, opaque pictures stay opaque.
#include <gtest/gtest.h>

#include "engine/io/ImageResample.h"

using engine::Image;

namespace {

void put(Image& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

const std::uint8_t* pixel(const Image& image, int x, int y) {
    return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}

// One-pixel black and white columns.
Image stripes(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = x % 2 ? 255 : 0;
            put(image, x, y, v, v, v, 255);
        }
    return image;
}

struct ShrinkCase {
    const char* name;
    int from, to;
};
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class ResampleShrinkTest : public ::testing::TestWithParam<ShrinkCase> {};

// Fine stripes shrunk by any ratio keep their brightness on average and every new pixel
// mixes both: none is a leftover black or white column, as picking pixels would give.
TEST_P(ResampleShrinkTest, FineStripesAverageToGrey) {
    const ShrinkCase& c = GetParam();
    const Image out = engine::resampleImage(stripes(c.from, 4), c.to, 4);
    ASSERT_EQ(out.getWidth(), c.to);
    double sum = 0;
    for (int x = 0; x < c.to; ++x) {
        const int v = pixel(out, x, 1)[0];
        sum += v;
        EXPECT_GT(v, 25) << "column " << x;
        EXPECT_LT(v, 230) << "column " << x;
        EXPECT_EQ(pixel(out, x, 1)[3], 255) << "column " << x;
    }
    EXPECT_NEAR(sum / c.to, 127.5, 2);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ResampleShrinkTest,
                         ::testing::Values(ShrinkCase{"half", 8, 4}, ShrinkCase{"fit_0_794", 40, 32},
                                           ShrinkCase{"two_thirds", 30, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResampleTest, ATransparentPixelLendsNoColour) {
    Image image(2, 1);
    put(image, 0, 0, 255, 0, 0, 255);  // red
    put(image, 1, 0, 0, 255, 0, 0);    // transparent, green underneath
    const Image out = engine::resampleImage(image, 1, 1);
    EXPECT_EQ(pixel(out, 0, 0)[0], 255);
    EXPECT_EQ(pixel(out, 0, 0)[1], 0);
    EXPECT_NEAR(pixel(out, 0, 0)[3], 128, 1);
}

// An opaque picture keeps no translucent pixel, so it is still drawn without blending.
TEST(ResampleTest, AnOpaquePictureStaysOpaqueAtAnySize) {
    Image image = stripes(37, 23);
    for (auto [w, h] : {std::pair{29, 18}, std::pair{50, 31}, std::pair{1, 1}}) {
        const Image out = engine::resampleImage(image, w, h);
        EXPECT_FALSE(out.hasAlpha()) << w << "x" << h;
    }
}

TEST(ResampleTest, EnlargingInterpolatesBetweenThePixels) {
    Image image(2, 1);
    put(image, 0, 0, 0, 0, 0, 255);
    put(image, 1, 0, 255, 255, 255, 255);
    const Image out = engine::resampleImage(image, 8, 1);
    EXPECT_EQ(pixel(out, 0, 0)[0], 0);
    EXPECT_EQ(pixel(out, 7, 0)[0], 255);
    for (int x = 1; x < 8; ++x) EXPECT_GE(pixel(out, x, 0)[0], pixel(out, x - 1, 0)[0]) << x;
    EXPECT_GT(pixel(out, 4, 0)[0], 64);
    EXPECT_LT(pixel(out, 3, 0)[0], 192);
}

TEST(ResampleTest, TheSameSizeIsACopyAndNothingGivesNothing) {
    const Image image = stripes(5, 3);
    const Image same = engine::resampleImage(image, 5, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(same.getData(), same.getData() + same.getDataSize()),
              std::vector<std::uint8_t>(image.getData(), image.getData() + image.getDataSize()));
    EXPECT_TRUE(engine::resampleImage(Image(), 4, 4).empty());
    EXPECT_TRUE(engine::resampleImage(image, 0, 4).empty());
}

}  // namespace
