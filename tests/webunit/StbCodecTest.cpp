// The browser's picture codec (stb) behind Image: the same pictures decode to the same
// pixels as on the desktop, and what it writes decodes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/Image.h"
#include "engine/platform/web/StbImageCodec.h"
#include "tests/common/Fixtures.h"

using engine::Image;

namespace {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Rows run from the top, four bytes to a pixel: in a 2x2 picture (0, 1) starts at byte 8. The
// coordinates are not checked.
Rgba pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string fixture(const std::string& name) { return (std::filesystem::path(fixturesDir()) / "io" / name).string(); }

class StbCodec : public testing::Test {
protected:
    void SetUp() override { engine::web::installImageCodec(); }
};

TEST_F(StbCodec, DecodesThePicturesAsTheDesktopDoes) {
    std::string error;
    const auto rgba = Image::decodeFile(fixture("rgba_2x2.png"), &error);
    ASSERT_TRUE(rgba) << error;
    EXPECT_EQ(pixel(*rgba, 0, 0), (Rgba{255, 0, 0, 255}));
    // Half transparent yet still full green: the colours come back as stored, not multiplied by
    // alpha, which would give about 128.
    EXPECT_EQ(pixel(*rgba, 1, 0), (Rgba{0, 255, 0, 128}));
    EXPECT_EQ(pixel(*rgba, 0, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*rgba, 1, 1), (Rgba{255, 255, 255, 0}));
    const auto rgb = Image::decodeFile(fixture("rgb_3x1.png"), &error);
    ASSERT_TRUE(rgb) << error;
    // The file has no alpha channel, so the decoder fills in 255.
    EXPECT_EQ(pixel(*rgb, 2, 0), (Rgba{70, 80, 90, 255}));
    EXPECT_FALSE(rgb->hasAlpha());
}

TEST_F(StbCodec, WritesPngExactlyAndJpegWithoutAlpha) {
    Image source(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            std::uint8_t* p = source.getData() + (static_cast<std::size_t>(y) * 5 + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 40), p[1] = static_cast<std::uint8_t>(y * 60);
            // Alpha runs from 100 to 106, so a codec that multiplied colours by alpha on the way
            // would lose low bits and fail the exact comparison.
            p[2] = static_cast<std::uint8_t>(255 - x * 20), p[3] = static_cast<std::uint8_t>(100 + x + y);
        }
    std::string error;
    const auto png = source.encode(false, &error);
    ASSERT_TRUE(png) << error;
    const auto back = Image::decodeMemory(png->data(), png->size(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(std::equal(source.getData(), source.getData() + source.getDataSize(), back->getData()));

    // One flat colour keeps JPEG's loss small enough for the tolerance of 8. Alpha is 0 in the
    // first 512 of 1024 bytes, the top eight rows, and the pixel read at (3, 3) starts at byte
    // 204, so it also shows that colour under zero alpha is written unchanged.
    Image calm(16, 16);
    for (std::size_t i = 0; i < calm.getDataSize(); i += 4) {
        std::uint8_t* p = calm.getData() + i;
        p[0] = 200, p[1] = 40, p[2] = 90, p[3] = i < calm.getDataSize() / 2 ? 0 : 255;
    }
    const auto jpeg = calm.encode(true, &error);
    ASSERT_TRUE(jpeg) << error;
    const auto photo = Image::decodeMemory(jpeg->data(), jpeg->size(), &error);
    ASSERT_TRUE(photo) << error;
    EXPECT_FALSE(photo->hasAlpha());
    const Rgba p = pixel(*photo, 3, 3);
    EXPECT_NEAR(p.r, 200, 8);
    EXPECT_NEAR(p.g, 40, 8);
    EXPECT_NEAR(p.b, 90, 8);
}

TEST_F(StbCodec, ADamagedPictureIsAOneLineError) {
    std::vector<std::uint8_t> bytes;
    {
        // This error has its own scope, so the one checked at the end can only hold the message of
        // the failed decode.
        std::string error;
        const auto image = Image::decodeFile(fixture("rgba_2x2.png"), &error);
        ASSERT_TRUE(image) << error;
        bytes = *image->encode(false);
    }
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte checksum of the last data
    // chunk, so cutting 20 bytes also removes 4 of compressed pixels.
    bytes.resize(bytes.size() - 20);  // cut inside the pixel data
    std::string error;
    EXPECT_FALSE(Image::decodeMemory(bytes.data(), bytes.size(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
