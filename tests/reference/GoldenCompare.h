#pragma once
// Compares a drawn frame with its reference picture in tests/golden/ within a small
// per-pixel tolerance; on a difference the actual picture and the reference are written
// side by side into golden-failures/. CONE_GOLDEN_UPDATE=1 rewrites the reference instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Image.h"

namespace golden {

inline constexpr int kChannelTolerance = 16;
inline constexpr double kAllowedOutliers = 0.0005;  // share of pixels beyond the tolerance

// Share of pixels whose colour differs by more than the tolerance on some channel.
inline double outlierShare(const engine::Image& a, const engine::Image& b) {
    const std::uint8_t* pa = a.getData();
    const std::uint8_t* pb = b.getData();
    std::size_t outliers = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.getWidth()) * a.getHeight();
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(pa[i * 4 + ch] - pb[i * 4 + ch]));
        outliers += worst > kChannelTolerance ? 1 : 0;
    }
    return static_cast<double>(outliers) / static_cast<double>(pixels);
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

// `name` is the shot's name, the reference tests/golden/NAME-WxH.png.
inline void expectMatchesReference(const engine::Image& actual, const std::string& name, int width, int height) {
    namespace fs = std::filesystem;
    const std::string reference = std::string(std::getenv("CONE_SOURCE_DIR")) + "/tests/golden/" + name + "-" +
                                  std::to_string(width) + "x" + std::to_string(height) + ".png";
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
        const fs::path out = fs::current_path() / "golden-failures";
        fs::create_directories(out);
        const std::string stem = fs::path(reference).stem().string();
        actual.writeFile((out / (stem + "-actual.png")).string());
        expected->writeFile((out / (stem + "-expected.png")).string());
        FAIL() << name << ": " << share * 100 << "% of the pixels differ; see " << out.string();
    }
}

}  // namespace golden
