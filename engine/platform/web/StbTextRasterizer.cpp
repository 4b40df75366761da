/*
 * Draws text into a picture with stb_truetype, using fonts that are loaded once and kept by path.
 * The text is split into lines of code points, then measured, then painted. The measuring pass
 * records each glyph's pen position, and the painting pass reuses those positions, so the size of
 * the picture and the placing of the glyphs agree. The output is replaced only on success; an
 * empty text succeeds with an empty picture, provided the font opens.
 */
#include "engine/platform/web/StbTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/io/Image.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::web {
namespace {

// Larger than any label the game draws; keeps a runaway text from allocating a huge picture.
constexpr int kMaxSide = 4096;

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::vector<std::vector<std::uint32_t>> linesOf(const std::string& text) {
    // Starts with one line, so the result is never empty, and the height computed in rasterize can
    // subtract one from the line count.
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Stands for a lead byte that matches no pattern below, such as a stray continuation byte.
        std::uint32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // The byte that breaks a sequence is not consumed: the outer loop reads it again as a
            // start of its own, so a cut-off character does not swallow the letter or line break
            // after it.
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                cp = 0xFFFD;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        if (cp == '\n') lines.emplace_back();
        else if (cp != '\r') lines.back().push_back(cp);
    }
    return lines;
}

}  // namespace

// info points into bytes instead of copying them, so the bytes must stay unchanged for as long as
// the font is used.
struct StbTextRasterizer::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

StbTextRasterizer::StbTextRasterizer() = default;
StbTextRasterizer::~StbTextRasterizer() = default;

// The returned pointer belongs to fonts_ and stays valid as the map grows. A font that fails is
// not remembered, so the next call tries the file again.
const StbTextRasterizer::Font* StbTextRasterizer::font(const std::string& path, std::string* error) {
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second.get();
    std::ifstream in(path, std::ios::binary);
    auto f = std::make_unique<Font>();
    if (in) f->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f->bytes.empty() || !stbtt_InitFont(&f->info, f->bytes.data(), stbtt_GetFontOffsetForIndex(f->bytes.data(), 0))) {
        if (error) *error = "cannot open font " + path;
        return nullptr;
    }
    return fonts_.emplace(path, std::move(f)).first->second.get();
}

bool StbTextRasterizer::rasterize(const std::string& text, const std::string& fontPath, float size, Image& out,
                                  std::string* error) {
    const Font* f = font(fontPath, error);
    if (!f) return false;
    if (text.empty()) {
        out = Image();
        return true;
    }
    const stbtt_fontinfo& info = f->info;
    // Sizes are whole pixels and at least one: 17.6 draws as 18, and 0.3 as 1.
    const float points = std::max(1.0f, std::round(size));
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, points);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // descent is negative below the baseline, so ceil and floor both round away from it: 14.2 and
    // -3.6 become 15 and -4, a line height of 19.
    const int ascentPx = static_cast<int>(std::ceil(ascent * scale));
    const int descentPx = static_cast<int>(std::floor(descent * scale));
    const int lineHeight = ascentPx - descentPx;
    // The font's line gap counts here, but a small or negative one cannot bring lines closer than
    // their full height.
    const int lineSkip = std::max(lineHeight, static_cast<int>(std::lround((ascent - descent + gap) * scale)));

    const auto lines = linesOf(text);
    // Pen positions first, to size the picture.
    std::vector<std::vector<float>> pens(lines.size());
    // At least one pixel, so a text made only of line breaks still gets a picture.
    int width = 1;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float pen = 0;
        for (std::size_t i = 0; i < lines[l].size(); ++i) {
            pens[l].push_back(pen);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(lines[l][i]), &advance, &bearing);
            pen += advance * scale;
            // Kerning applies between neighbours on the same line only; the last glyph has no
            // partner.
            if (i + 1 < lines[l].size())
                pen += scale * stbtt_GetCodepointKernAdvance(&info, static_cast<int>(lines[l][i]),
                                                             static_cast<int>(lines[l][i + 1]));
        }
        width = std::max(width, static_cast<int>(std::ceil(pen)));
    }
    const int height = lineHeight + lineSkip * static_cast<int>(lines.size() - 1);
    if (width > kMaxSide || height > kMaxSide) {
        if (error) *error = "the text is too large to draw";
        return false;
    }

    Image image(width, height);
    std::uint8_t* pixels = image.getData();
    // Colour is white under the transparent pixels too, so linear filtering at a glyph's edge does
    // not pull in a darker colour.
    for (int i = 0; i < width * height; ++i) pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
    std::vector<unsigned char> glyph;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int baseline = ascentPx + lineSkip * static_cast<int>(l);
        for (std::size_t i = 0; i < lines[l].size(); ++i) {
            const int cp = static_cast<int>(lines[l][i]);
            const float x = pens[l][i];
            // The fraction of the pen goes into the glyph's shape and the whole part into its
            // place: a pen at 10.25 renders with a shift of 0.25 and is placed from column 10.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has no bitmap; its advance is already in the pen positions.
            if (gw <= 0 || gh <= 0) continue;
            glyph.assign(static_cast<std::size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
            const int left = static_cast<int>(std::floor(x)) + x0, top = baseline + y0;
            for (int gy = 0; gy < gh; ++gy) {
                const int py = top + gy;
                // A glyph may reach outside the measured box, for example left of the first pen
                // position; those pixels are cut.
                if (py < 0 || py >= height) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    const int px = left + gx;
                    if (px < 0 || px >= width) continue;
                    std::uint8_t& a = pixels[(static_cast<std::size_t>(py) * width + px) * 4 + 3];
                    // The boxes of neighbouring glyphs can overlap, and taking the larger coverage
                    // keeps one glyph's empty corner from erasing the other.
                    a = std::max(a, glyph[static_cast<std::size_t>(gy) * gw + gx]);
                }
            }
        }
    }
    out = std::move(image);
    return true;
}

}  // namespace engine::web
