#pragma once
// Compares a drawn frame with its reference picture in tests/golden/ within a small
// per-pixel tolerance. On a difference three pictures go into golden-failures/: the
// actual one, the reference, and a difference picture that shows the reference faded to
// grey with every pixel beyond the tolerance in magenta, so a reader sees at once where
// the frames part. CONE_GOLDEN_UPDATE=1 rewrites the reference instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Image.h"

namespace golden {

inline constexpr int kChannelTolerance = 16;
inline constexpr double kAllowedOutliers = 0.0005;  // share of pixels beyond the tolerance

// Whether the pixel at `i` of two pictures of one size differs beyond the tolerance on some channel.
inline bool isOutlier(const std::uint8_t* a, const std::uint8_t* b, std::size_t i) {
    int worst = 0;
    for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(a[i * 4 + ch] - b[i * 4 + ch]));
    return worst > kChannelTolerance;
}

// Share of pixels whose colour differs by more than the tolerance on some channel.
inline double outlierShare(const engine::Image& a, const engine::Image& b) {
    std::size_t outliers = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.getWidth()) * a.getHeight();
    for (std::size_t i = 0; i < pixels; ++i) outliers += isOutlier(a.getData(), b.getData(), i) ? 1 : 0;
    return static_cast<double>(outliers) / static_cast<double>(pixels);
}

// As large as the larger of the two: the reference faded to a light grey where the two
// agree, magenta where they differ or where only one of them has pixels.
inline engine::Image differencePicture(const engine::Image& actual, const engine::Image& expected) {
    const int width = std::max(actual.getWidth(), expected.getWidth());
    const int height = std::max(actual.getHeight(), expected.getHeight());
    engine::Image out(width, height);
    std::uint8_t* px = out.getData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = px + (static_cast<std::size_t>(y) * width + x) * 4;
            const bool inBoth = x < actual.getWidth() && y < actual.getHeight() && x < expected.getWidth() &&
                                y < expected.getHeight();
            const auto at = [x, y](const engine::Image& image) {
                return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
            };
            if (!inBoth || isOutlier(at(actual), at(expected), 0)) {
                p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
                continue;
            }
            const std::uint8_t* e = at(expected);
            const int grey = (e[0] * 30 + e[1] * 59 + e[2] * 11) / 100;
            const auto faded = static_cast<std::uint8_t>(160 + grey * 95 / 255);
            p[0] = p[1] = p[2] = faded;
            p[3] = 255;
        }
    }
    return out;
}

// Writes STEM-actual.png, STEM-expected.png and STEM-difference.png into `folder`.
inline void writeFailurePictures(const engine::Image& actual, const engine::Image& expected,
                                 const std::filesystem::path& folder, const std::string& stem) {
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(actual.writeFile((folder / (stem + "-actual.png")).string()));
    EXPECT_TRUE(expected.writeFile((folder / (stem + "-expected.png")).string()));
    EXPECT_TRUE(differencePicture(actual, expected).writeFile((folder / (stem + "-difference.png")).string()));
}

// Whether the references at this window shape are drawn in this build. The sanitizer
// build draws the common shape only: the drawing code is the same at every shape, and
// that build looks for memory faults, not for pixels.
inline bool drawsReferencesAt(int width, int height) {
#ifdef CONE_REFERENCES_AT_COMMON_SHAPE_ONLY
    return width == 1024 && height == 680;
#else
    (void)width;
    (void)height;
    return true;
#endif
}

// The comparison with the reference file at `reference`; the failure pictures go into `failures`.
inline void expectMatchesFile(const engine::Image& actual, const std::string& reference,
                              const std::filesystem::path& failures) {
    if (std::getenv("CONE_GOLDEN_UPDATE")) {
        ASSERT_TRUE(actual.writeFile(reference)) << reference;
        return;
    }
    std::string decodeError;
    auto expected = engine::Image::decodeFile(reference, &decodeError);
    ASSERT_TRUE(expected) << decodeError << " — run 'make golden' to make the reference";
    const bool sameSize = expected->getWidth() == actual.getWidth() && expected->getHeight() == actual.getHeight();
    const double share = sameSize ? outlierShare(actual, *expected) : 1.0;
    if (!sameSize || share > kAllowedOutliers) {
        writeFailurePictures(actual, *expected, failures, std::filesystem::path(reference).stem().string());
        FAIL() << reference << ": " << share * 100 << "% of the pixels differ; see " << failures.string();
    }
}

// `name` is the shot's name, the reference tests/golden/NAME-WxH.png.
inline void expectMatchesReference(const engine::Image& actual, const std::string& name, int width, int height) {
    const std::string reference = std::string(std::getenv("CONE_SOURCE_DIR")) + "/tests/golden/" + name + "-" +
                                  std::to_string(width) + "x" + std::to_string(height) + ".png";
    expectMatchesFile(actual, reference, std::filesystem::current_path() / "golden-failures");
}

}  // namespace golden
