#include "engine/io/ImageResample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// The source pixels that make one output pixel along one axis, with their weights (summing to 1).
struct Taps {
    std::vector<int> first;       // per output pixel: its first source pixel
    std::vector<int> count;       // per output pixel: how many
    std::vector<float> weights;   // per output pixel: `count` weights, packed
    std::vector<int> offset;      // per output pixel: where its weights start
};

Taps tapsFor(int from, int to) {
    Taps t;
    t.first.resize(to);
    t.count.resize(to);
    t.offset.resize(to);
    const double ratio = static_cast<double>(from) / to;  // source pixels per output pixel
    for (int i = 0; i < to; ++i) {
        t.offset[i] = static_cast<int>(t.weights.size());
        if (ratio >= 1.0) {
            // The output pixel covers [lo, hi) of the source: each source pixel weighs its overlap.
            const double lo = i * ratio, hi = (i + 1) * ratio;
            const int a = static_cast<int>(std::floor(lo));
            const int b = std::min(from, static_cast<int>(std::ceil(hi)));
            t.first[i] = a;
            t.count[i] = b - a;
            for (int s = a; s < b; ++s)
                t.weights.push_back(static_cast<float>((std::min(hi, s + 1.0) - std::max(lo, double(s))) / ratio));
        } else {
            // Between the two source pixel centres around this output pixel's centre.
            const double centre = (i + 0.5) * ratio - 0.5;
            const int a = std::clamp(static_cast<int>(std::floor(centre)), 0, from - 1);
            const int b = std::min(a + 1, from - 1);
            const float f = static_cast<float>(std::clamp(centre - a, 0.0, 1.0));
            t.first[i] = a;
            if (a == b) {
                t.count[i] = 1;
                t.weights.push_back(1.0f);
            } else {
                t.count[i] = 2;
                t.weights.push_back(1.0f - f);
                t.weights.push_back(f);
            }
        }
    }
    return t;
}

}  // namespace

Image resampleImage(const Image& source, int width, int height) {
    if (source.empty() || width <= 0 || height <= 0) return Image();
    const int sw = source.getWidth(), sh = source.getHeight();
    if (sw == width && sh == height) return source;
    const Taps across = tapsFor(sw, width);
    const Taps down = tapsFor(sh, height);

    // Each source row resampled across, in opacity-weighted colour, when an output row first
    // needs it. Output rows need source rows in rising order, so a ring as deep as the most
    // any one output row reads holds all that is still needed (not a whole float copy).
    const int depth = *std::max_element(down.count.begin(), down.count.end());
    std::vector<float> ring(static_cast<std::size_t>(depth) * width * 4);
    std::vector<int> ringRow(depth, -1);
    std::vector<float> weighted(static_cast<std::size_t>(sw) * 4);
    const std::uint8_t* in = source.getData();
    auto resampledRow = [&](int y) -> const float* {
        float* out = &ring[static_cast<std::size_t>(y % depth) * width * 4];
        if (ringRow[y % depth] == y) return out;
        ringRow[y % depth] = y;
        const std::uint8_t* row = in + static_cast<std::size_t>(y) * sw * 4;
        for (int x = 0; x < sw; ++x) {
            const float a = row[x * 4 + 3];
            weighted[x * 4 + 0] = a * row[x * 4 + 0];
            weighted[x * 4 + 1] = a * row[x * 4 + 1];
            weighted[x * 4 + 2] = a * row[x * 4 + 2];
            weighted[x * 4 + 3] = a;
        }
        for (int x = 0; x < width; ++x) {
            float px[4] = {0, 0, 0, 0};
            const float* w = &across.weights[across.offset[x]];
            const float* p = &weighted[static_cast<std::size_t>(across.first[x]) * 4];
            for (int k = 0; k < across.count[x]; ++k, p += 4)
                for (int c = 0; c < 4; ++c) px[c] += w[k] * p[c];
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = px[c];
        }
        return out;
    };

    Image result(width, height);
    std::uint8_t* dst = result.getData();
    std::vector<float> sum(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* w = &down.weights[down.offset[y]];
        for (int k = 0; k < down.count[y]; ++k) {
            // Locals the compiler can see never overlap: the loop runs on whole vectors.
            const float wk = w[k];
            const float* __restrict row = resampledRow(down.first[y] + k);
            float* __restrict acc = sum.data();
            const std::size_t n = sum.size();
            for (std::size_t i = 0; i < n; ++i) acc[i] += wk * row[i];
        }
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const float a = sum[x * 4 + 3];
            if (a <= 0.5f) {
                for (int c = 0; c < 4; ++c) out[x * 4 + c] = 0;
                continue;
            }
            const float unweight = 1.0f / a;
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(std::min(sum[x * 4 + c] * unweight + 0.5f, 255.0f));
            out[x * 4 + 3] = static_cast<std::uint8_t>(std::min(a + 0.5f, 255.0f));
        }
    }
    return result;
}

}  // namespace engine
