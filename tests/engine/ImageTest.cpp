// Picture decoding and writing through the SDL_image backend, and the size limits that
// are checked on the header before any pixel is decoded.
#include <gtest/gtest.h>

#include "tests/support/CaseNames.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/Fixtures.h"
#include "tests/support/SmallDisk.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "engine/platform/sdl/SdlImageCodec.h"

namespace fs = std::filesystem;
using engine::Image;

namespace {

using Bytes = std::vector<std::uint8_t>;

fs::path fixture(const std::string& name) {
    return fs::path(fixturesDir()) / "io" / name;
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Highest byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Signature and IHDR only: enough for the header check, nothing to decode.
Bytes pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length of the chunk's data alone, without type and CRC: four bytes each for width and
    // height, then five more.
    put32(png, 13);
    png.insert(png.end(), {'I', 'H', 'D', 'R'});
    put32(png, width);
    put32(png, height);
    png.insert(png.end(), {8, 6, 0, 0, 0});
    put32(png, 0);  // CRC: never read, the claim is refused first
    return png;
}

// A whole header followed by one chunk whose length claims more than follows it.
Bytes pngWithChunkClaiming(std::uint32_t length) {
    // 64x64 is within the size limits, so the check gets as far as the chunk. Four bytes follow
    // the type bKGD, so a claimed length of 5 is already one too many, even before a CRC is
    // counted.
    Bytes png = pngHeaderClaiming(64, 64);
    put32(png, length);
    png.insert(png.end(), {'b', 'K', 'G', 'D', 0, 0xff, 0, 0xff});
    return png;
}

// SOI, a JFIF APP0 segment to skip, then a baseline frame header.
Bytes jpegHeaderClaiming(std::uint16_t width, std::uint16_t height) {
    // The segment length 0x0010 counts its own two bytes, leaving 14 to skip from the J of JFIF up
    // to the frame header.
    Bytes jpg = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    jpg.insert(jpg.end(), {0xff, 0xc0, 0x00, 0x11, 8});
    // Height comes before width, each with its high byte first: 30000 is stored as 0x75, 0x30.
    jpg.insert(jpg.end(), {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                           static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width)});
    jpg.insert(jpg.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return jpg;
}

// A frame header, then `scans` scans of one coded byte each, a restart marker among them.
Bytes jpegWithScans(int scans) {
    Bytes jpg = jpegHeaderClaiming(16, 16);
    // The scan header gives its length as 8, then come the coded byte 0x7f and the restart marker
    // 0xff 0xd0. That marker lies inside the scan, so it must neither end it nor count as another.
    for (int i = 0; i < scans; ++i) jpg.insert(jpg.end(), {0xff, 0xda, 0x00, 0x08, 1, 1, 0, 1, 63, 0, 0x7f, 0xff, 0xd0});
    jpg.insert(jpg.end(), {0xff, 0xd9});
    return jpg;
}

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Rows run from the top with no padding, four bytes a pixel: in a picture 5 wide, (2, 1) starts at
// (1 * 5 + 2) * 4 = 28. The coordinates are not checked, so the caller must know the size.
Rgba pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void setPixel(Image& image, int x, int y, Rgba c) {
    std::uint8_t* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    p[0] = static_cast<std::uint8_t>(c.r);
    p[1] = static_cast<std::uint8_t>(c.g);
    p[2] = static_cast<std::uint8_t>(c.b);
    p[3] = static_cast<std::uint8_t>(c.a);
}

// A picture whose every pixel differs, so a swapped channel or a flipped row shows.
Image pattern(int width, int height, bool opaque) {
    Image image(width, height);
    // The formulas fit a byte only while x is at most 6 and y at most 4; the tests stay within 5x3
    // and 4x4. With opaque false, pixel (2, 1) is 80, 60, 215 with alpha 103.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(image, x, y, {x * 40, y * 60, 255 - x * 20, opaque ? 255 : 100 + x + y});
    return image;
}

class ImageTest : public testing::Test {
protected:
    // Installing the codec for each test also replaces what ImageRefusal leaves behind: its spy
    // decoder is not taken out at the end of its own test.
    void SetUp() override {
        engine::sdl::installImageCodec();
        dir_ = fs::temp_directory_path() / ("cone_image_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The limits are one global object that tests change in place; left lowered, they would
        // refuse pictures in later tests.
        Image::limits() = Image::Limits{};
        fs::remove_all(dir_);
    }

    fs::path dir_;
};

TEST_F(ImageTest, DecodesHandMadePngWithRowsFromTheTop) {
    std::string error;
    const std::optional<Image> image = Image::decodeFile(fixture("rgba_2x2.png").string(), &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->getWidth(), 2);
    ASSERT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getDataSize(), 16u);
    EXPECT_EQ(pixel(*image, 0, 0), (Rgba{255, 0, 0, 255}));
    // Green stays 255 at alpha 128, and the clear pixel at (1, 1) is still white: colours come
    // back as stored, not multiplied by alpha.
    EXPECT_EQ(pixel(*image, 1, 0), (Rgba{0, 255, 0, 128}));
    EXPECT_EQ(pixel(*image, 0, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*image, 1, 1), (Rgba{255, 255, 255, 0}));
    EXPECT_TRUE(image->hasAlpha());
}

TEST_F(ImageTest, PngWithoutAlphaBecomesOpaqueRgba) {
    const Bytes bytes = readBytes(fixture("rgb_3x1.png"));
    std::string error;
    const std::optional<Image> image = Image::decodeMemory(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->getWidth(), 3);
    EXPECT_EQ(pixel(*image, 0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(pixel(*image, 2, 0), (Rgba{70, 80, 90, 255}));
    EXPECT_FALSE(image->hasAlpha());
}

struct RoundTrip {
    // Also the name of the file written, whose extension picks the format; PIC.PNG shows that its
    // case does not matter.
    const char* file;
    bool lossless;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.file; }

class ImageRoundTrip : public ImageTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(ImageRoundTrip, WrittenPictureDecodesBack) {
    const RoundTrip& c = GetParam();
    // JPEG keeps no alpha and smears sharp edges: it is checked on a calm, opaque picture.
    Image source = c.lossless ? pattern(5, 3, false) : Image(16, 16);
    // The top eight rows have alpha 0 over the same colour. After the JPEG round trip they must
    // come back opaque with the colour kept, which the sample at (0, 0) checks; (7, 12) and (15,
    // 15) lie in the lower half.
    if (!c.lossless)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) setPixel(source, x, y, {200, 40, 90, y < 8 ? 0 : 255});
    const fs::path path = dir_ / c.file;
    std::string error;
    ASSERT_TRUE(source.writeFile(path.string(), &error)) << error;

    const std::optional<Image> back = Image::decodeFile(path.string(), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->getWidth(), source.getWidth());
    ASSERT_EQ(back->getHeight(), source.getHeight());
    if (c.lossless) {
        EXPECT_TRUE(std::equal(source.getData(), source.getData() + source.getDataSize(), back->getData()));
        return;
    }
    EXPECT_FALSE(back->hasAlpha());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{7, 12}}) {
        const Rgba p = pixel(*back, x, y);
        // JPEG can shift colours a little even in a flat area, so each channel may be off by up to
        // 8; alpha may not, since the format holds none and decoding fills it in.
        EXPECT_NEAR(p.r, 200, 8);
        EXPECT_NEAR(p.g, 40, 8);
        EXPECT_NEAR(p.b, 90, 8);
        EXPECT_EQ(p.a, 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTrip,
                         testing::Values(RoundTrip{"pic.png", true}, RoundTrip{"PIC.PNG", true},
                                         RoundTrip{"pic.jpg", false}, RoundTrip{"pic.jpeg", false}),
                         NamedAfterPrintTo());

TEST_F(ImageTest, OtherExtensionsWriteNothing) {
    const Image image = pattern(2, 2, true);
    // Only the last extension counts, so pic.png.txt is no PNG, and a name without one is refused
    // too.
    for (const char* name : {"pic.bmp", "pic.gif", "pic", "pic.png.txt"}) {
        const fs::path path = dir_ / name;
        std::string error;
        EXPECT_FALSE(image.writeFile(path.string(), &error)) << name;
        EXPECT_FALSE(fs::exists(path)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(ImageTest, EmptyPictureOrUnwritablePathWritesNothing) {
    std::string error;
    EXPECT_FALSE(Image().writeFile((dir_ / "empty.png").string(), &error));
    EXPECT_FALSE(fs::exists(dir_ / "empty.png"));
    EXPECT_FALSE(pattern(2, 2, true).writeFile((dir_ / "no-such-dir" / "a.png").string(), &error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
}

struct Refusal {
    const char* name;
    Bytes data;
    const char* errorHas;
};

class ImageRefusal : public ImageTest, public testing::WithParamInterface<Refusal> {};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

TEST_P(ImageRefusal, GivesAOneLineReasonWithoutDecoding) {
    const Refusal& c = GetParam();
    // A decoder that would notice being asked: refusals must come from the header alone.
    static bool decoderCalled = false;
    // The replacement decoder captures nothing, so it reports through a static; a static outlives
    // the case, hence the reset.
    decoderCalled = false;
    engine::ImageCodec spy = engine::getImageCodec();
    spy.decode = [](const std::uint8_t*, std::size_t, engine::ImageFormat, Image&, std::string*) {
        decoderCalled = true;
        return false;
    };
    engine::setImageCodec(spy);
    std::string error;
    EXPECT_FALSE(Image::decodeMemory(c.data.data(), c.data.size(), &error));
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(decoderCalled);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// These run under the default limits. 4096 * 4097 is 16,781,312 pixels, one row more than
// 4096x4096. PngCutAfterItsHeader claims a small 2x2, so it passes the size check and is refused
// for its missing end. The 101 scans are one over the limit; AHundredScansAreLeftToTheDecoder
// covers the other side.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageRefusal,
    testing::Values(Refusal{"PngClaimsHugeSize", pngHeaderClaiming(30000, 30000), "30000x30000 pixels is over the limit"},
                    Refusal{"PngClaimsOneRowTooMany", pngHeaderClaiming(4096, 4097), "over the limit"},
                    Refusal{"PngClaimsNoPixels", pngHeaderClaiming(0, 10), "empty size"},
                    Refusal{"JpegClaimsHugeSize", jpegHeaderClaiming(30000, 30000), "30000x30000 pixels is over the limit"},
                    Refusal{"JpegWithoutFrame", Bytes{0xff, 0xd8, 0xff, 0xd9}, "without a frame header"},
                    Refusal{"JpegCutShort", Bytes{0xff, 0xd8, 0xff, 0xe0, 0x00}, "truncated"},
                    Refusal{"PngCutShort", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, "truncated PNG"},
                    // The decoder would read on past the end for a long while.
                    Refusal{"PngChunkClaimsTwoGigabytes", pngWithChunkClaiming(0x7fffffff), "runs past the end"},
                    Refusal{"PngChunkClaimsOneByteTooMany", pngWithChunkClaiming(5), "runs past the end"},
                    Refusal{"PngCutAfterItsHeader", pngHeaderClaiming(2, 2), "no IEND"},
                    // Each scan is a pass over the whole picture, however little it holds.
                    Refusal{"JpegWithTooManyScans", jpegWithScans(101), "more than 100 scans"},
                    Refusal{"Garbage", text("hello, this is not a picture"), "not a PNG or JPEG"},
                    Refusal{"Empty", Bytes{}, "empty picture data"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ImageTest, PixelLimitIsInclusive) {
    const fs::path path = dir_ / "four.png";
    ASSERT_TRUE(pattern(4, 4, false).writeFile(path.string()));
    // 4 * 4 = 16 pixels, so a limit of 16 just passes and 15 is one too few.
    Image::limits().maxPixels = 16;
    EXPECT_TRUE(Image::decodeFile(path.string()));
    Image::limits().maxPixels = 15;
    std::string error;
    EXPECT_FALSE(Image::decodeFile(path.string(), &error));
    EXPECT_NE(error.find("4x4 pixels is over the limit of 15"), std::string::npos) << error;
}

TEST_F(ImageTest, ByteLimitIsCheckedForMemoryAndFile) {
    const fs::path path = fixture("rgba_2x2.png");
    const Bytes bytes = readBytes(path);
    // Set to the file's exact size and then to one byte less, so both ways in are tried on each
    // side of the limit.
    Image::limits().maxBytes = bytes.size();
    EXPECT_TRUE(Image::decodeMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(Image::decodeFile(path.string()));
    Image::limits().maxBytes = bytes.size() - 1;
    std::string memoryError, fileError;
    EXPECT_FALSE(Image::decodeMemory(bytes.data(), bytes.size(), &memoryError));
    EXPECT_FALSE(Image::decodeFile(path.string(), &fileError));
    EXPECT_NE(memoryError.find("over the limit of " + std::to_string(bytes.size() - 1) + " bytes"), std::string::npos)
        << memoryError;
    EXPECT_NE(fileError.find("over the limit"), std::string::npos) << fileError;
}

TEST_F(ImageTest, TheCallersLimitsApplyInsteadOfTheGlobalOnes) {
    const Bytes bytes = readBytes(fixture("rgba_2x2.png"));
    Image::Limits tight;
    tight.maxPixels = 3;
    std::string error;
    EXPECT_FALSE(Image::decodeMemory(bytes.data(), bytes.size(), tight, &error));
    EXPECT_NE(error.find("2x2 pixels is over the limit of 3 pixels"), std::string::npos) << error;
    tight = Image::Limits{};
    tight.maxBytes = bytes.size() - 1;
    EXPECT_FALSE(Image::decodeMemory(bytes.data(), bytes.size(), tight, &error));
    EXPECT_NE(error.find("bytes is over the limit"), std::string::npos) << error;
    Image::limits().maxPixels = 1;  // the global limit plays no part
    EXPECT_TRUE(Image::decodeMemory(bytes.data(), bytes.size(), Image::Limits{}));
}

TEST_F(ImageTest, DamagedPictureAfterAGoodHeaderIsADecodeError) {
    Bytes bytes = readBytes(fixture("rgba_2x2.png"));
    ASSERT_GT(bytes.size(), 40u);
    const auto idat = std::search(bytes.begin(), bytes.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, bytes.end());
    // The offset of 4 steps over the type name to the first data bytes. Width, height and chunk
    // lengths are untouched, so the checks before decoding pass and the refusal has to come from
    // the decoder.
    std::fill(idat + 4, idat + 8, 0xff);  // chunks intact, the pixel data's start scrambled
    std::string error;
    EXPECT_FALSE(Image::decodeMemory(bytes.data(), bytes.size(), &error));
    EXPECT_NE(error.find("cannot decode PNG picture"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST_F(ImageTest, AHundredScansAreLeftToTheDecoder) {
    // Exactly at the limit, so the count is accepted. The bytes still make no picture, and the
    // decoder's own message shows that it was asked.
    const Bytes jpg = jpegWithScans(100);
    std::string error;
    EXPECT_FALSE(Image::decodeMemory(jpg.data(), jpg.size(), &error));
    EXPECT_NE(error.find("cannot decode JPEG"), std::string::npos) << error;
}

TEST_F(ImageTest, MissingFileNamesThePath) {
    std::string error;
    const std::string path = (dir_ / "nothing-here.png").string();
    EXPECT_FALSE(Image::decodeFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(ImageWithoutCodec, DecodingAndWritingSayNothingIsInstalled) {
    // No fixture here, so the test saves the codec and puts it back itself; left empty, it would
    // fail later tests that do not install one.
    const engine::ImageCodec before = engine::getImageCodec();
    engine::setImageCodec({});
    const Bytes bytes = readBytes(fixture("rgba_2x2.png"));
    std::string decodeError, writeError;
    EXPECT_FALSE(Image::decodeMemory(bytes.data(), bytes.size(), &decodeError));
    EXPECT_FALSE(Image(1, 1).writeFile((fs::temp_directory_path() / "cone_never_written.png").string(), &writeError));
    engine::setImageCodec(before);
    EXPECT_NE(decodeError.find("no picture decoder"), std::string::npos) << decodeError;
    EXPECT_NE(writeError.find("no picture encoder"), std::string::npos) << writeError;
}

TEST(ImageBasics, NewPictureIsTransparentBlack) {
    const Image image(3, 2);
    EXPECT_EQ(image.getDataSize(), 24u);
    EXPECT_TRUE(std::all_of(image.getData(), image.getData() + image.getDataSize(), [](auto b) { return b == 0; }));
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(Image(0, 5).empty());
    EXPECT_TRUE(Image(-2, 5).empty());
}

}  // namespace

// On a full disk the PNG writer used to stop part-way (64 KiB of 114 KiB) and report
// success, leaving a file cut inside its pixel data.
TEST_F(ImageTest, AFullDiskLeavesNoFileAndSaysTheDiskIsFull) {
    Image noise(320, 240);
    // A fixed seed makes the same noise on each run. Noise hardly compresses, so of 307,200 raw
    // bytes well over 64 KiB remain once encoded.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < noise.getDataSize(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // cycle.
        noise.getData()[i] = static_cast<std::uint8_t>(state >> 24);
    }
    const auto bytes = noise.encode(false);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 64u * 1024u) << "the picture must not fit";
    EXPECT_TRUE(Image::isWhole(bytes->data(), bytes->size()));
    EXPECT_FALSE(Image::isWhole(bytes->data(), 64 * 1024)) << "cut short is not whole";

    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready());
    const fs::path path = disk.path() / "picture.png";
    std::string error;
    int code = 0;
    EXPECT_FALSE(noise.writeFile(path.string(), &error, &code));
    EXPECT_FALSE(fs::exists(path)) << "no half picture is left";
    // Where SmallDisk is a real file system the write runs out of space; otherwise it is stopped
    // with the error for too large a file.
    EXPECT_EQ(code, disk.isFileSystem() ? ENOSPC : EFBIG);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    // The same path takes a small picture right afterwards, so the failed write does not block the
    // next one, and code goes back to 0 on success.
    EXPECT_TRUE(Image(8, 8).writeFile(path.string(), &error, &code)) << error;
    EXPECT_EQ(code, 0);
}

TEST_F(ImageTest, AWholeFileWriteIntoADeviceNeverRemovesTheDevice) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::uint8_t byte = 1;
    // On Linux /dev/full fails each write as if the disk were full. Removing the target after a
    // failed write suits a half-written file, but here the path is a device and must stay.
    const auto failure = engine::writeWholeFile("/dev/full", &byte, 1);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, ENOSPC);
    EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(ImageScaling, APictureShrinksByAWholeFactorToFitAndAveragesByOpacity) {
    Image big(1024, 600);
    for (std::size_t i = 0; i < big.getDataSize(); i += 4) {
        // i / 4 is the pixel's number and the remainder by 1024 its column. The colour changes at
        // column 512, a multiple of 4, so no 4x4 block mixes both halves and the averages are
        // exactly 200 and 10.
        const bool left = (i / 4) % 1024 < 512;
        big.getData()[i] = left ? 200 : 10;
        big.getData()[i + 3] = 255;
    }
    const Image small = big.scaledToFit(320);
    // 1024 / 320 is 3.2, rounded up to a whole 4, and the height follows: 600 / 4 = 150.
    EXPECT_EQ(small.getWidth(), 256) << "a factor of 4";
    EXPECT_EQ(small.getHeight(), 150);
    EXPECT_EQ(small.getData()[0], 200);
    EXPECT_EQ(small.getData()[(255) * 4], 10);
    EXPECT_EQ(small.getData()[3], 255);

    Image half(2, 1);  // an opaque red pixel beside a transparent green one
    half.getData()[0] = 255, half.getData()[3] = 255;
    half.getData()[5] = 255, half.getData()[7] = 0;
    const Image one = half.scaledToFit(1);
    ASSERT_EQ(one.getWidth(), 1);
    // Weighted by opacity, red is (255 * 255 + 0 * 0) / 255 = 255; a plain average would give
    // about 128.
    EXPECT_EQ(one.getData()[0], 255) << "the transparent pixel's colour does not bleed in";
    EXPECT_EQ(one.getData()[1], 0);
    // Alpha itself is averaged plainly: (255 + 0) / 2 = 127.5, rounded up.
    EXPECT_EQ(one.getData()[3], 128);

    EXPECT_EQ(Image(100, 50).scaledToFit(320).getWidth(), 100) << "a picture that fits stays as it is";
}
