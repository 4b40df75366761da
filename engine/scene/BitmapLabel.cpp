/*
 * Draws text from a bitmap font: a text description of glyph rectangles plus page pictures. The
 * constructor loads the font and then lays out the text; setString only repeats the layout. Layout
 * turns the string into quads, each with a page, a source rectangle and an origin in the label,
 * and draw sends them to the renderer with the current colour and opacity. A font that fails to
 * load is logged and leaves a label of size zero that draws nothing.
 */
#include "engine/scene/BitmapLabel.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Glyph ids, kerning pairs and page numbers outside these never name anything real, and
// turning them into integers would not even be defined.
constexpr float kMaxCodePoint = 0x10FFFF;
// Also bounds the page table, which is resized to the highest id plus one: at most 256 entries.
constexpr float kMaxPage = 255;

bool inRange(float v, float max) { return v >= 0 && v <= max; }

// One line of the font description: a tag and key=value pairs, values maybe quoted.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Splits 'char id=65 x=3' into the tag "char" and the values id="65", x="3". A key without '='
// gets an empty value, and a repeated key keeps its last one. Each pass consumes at least one
// character, so the loop ends on malformed lines too.
FntLine splitLine(const std::string& line) {
    FntLine out;
    std::size_t i = 0;
    auto skipSpace = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag += line[i++];
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        std::string key;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key += line[i++];
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            // Inside quotes, spaces and '=' belong to the value. There are no escapes, and without
            // a closing quote the value runs to the end of the line.
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') value += line[i++];
                if (i < line.size()) ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value += line[i++];
            }
        }
        out.values[key] = value;
    }
    return out;
}

// A missing optional key succeeds and leaves `out` untouched, so the caller's initial value acts
// as the default. An optional key that is present but malformed still fails.
bool number(const FntLine& l, const char* key, float& out, bool required, std::string& problem) {
    auto it = l.values.find(key);
    if (it == l.values.end()) {
        if (required) problem = std::string("no ") + key;
        return !required;
    }
    try {
        std::size_t used = 0;
        // stof stops at the first character it cannot use: "12px" gives 12 with `used` at 2 of 4,
        // which the size check rejects. Its own exceptions end in the same handler.
        out = std::stof(it->second, &used);
        // stof also reads "nan" and "inf", which no font tool writes.
        if (used != it->second.size() || !std::isfinite(out)) throw std::invalid_argument(key);
    } catch (const std::exception&) {
        problem = std::string("bad ") + key + " \"" + it->second + "\"";
        return false;
    }
    return true;
}

// Code points of UTF-8 text; a broken byte counts as itself.
std::vector<unsigned> decodeUtf8(const std::string& s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits: 5, 4 or 3 for 1, 2 or 3 following bytes.
        // For C3 A9 that is 3, and then (3 << 6) | 0x29 = 0xE9.
        unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the string would read past it, so its lead byte stands
        // alone and decoding resumes at the next byte.
        if (extra && i + extra >= s.size()) {
            extra = 0;
            cp = c;
        }
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Keeps the trailing slash, so a page name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and a bare name gives "".
std::string folderOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

}  // namespace

// Builds into a local font and moves it to `out` only after the last check, so a failed parse
// leaves `out` as it was. Errors found after the loop carry the number of the last line read.
bool BitmapFont::parse(const std::string& text, BitmapFont& out, std::string* error) {
    BitmapFont font;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool sawCommon = false;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const FntLine l = splitLine(raw);
        std::string problem;
        if (l.tag == "common") {
            if (!number(l, "lineHeight", font.lineHeight, true, problem) || !number(l, "base", font.base, false, problem))
                return fail(problem);
            sawCommon = true;
        } else if (l.tag == "page") {
            float id = 0;
            if (!number(l, "id", id, true, problem)) return fail(problem);
            auto file = l.values.find("file");
            if (file == l.values.end() || file->second.empty()) return fail("page without a file");
            if (!inRange(id, kMaxPage)) return fail("bad page id");
            const auto index = static_cast<std::size_t>(id);
            // Pages may come in any order; skipped ids leave empty names, which matter only if a
            // glyph uses them.
            if (font.pages.size() <= index) font.pages.resize(index + 1);
            font.pages[index] = file->second;
        } else if (l.tag == "char") {
            float id = 0, x = 0, y = 0, w = 0, h = 0, page = 0;
            Glyph g;
            if (!number(l, "id", id, true, problem) || !number(l, "x", x, true, problem) ||
                !number(l, "y", y, true, problem) || !number(l, "width", w, true, problem) ||
                !number(l, "height", h, true, problem) || !number(l, "xoffset", g.xOffset, false, problem) ||
                !number(l, "yoffset", g.yOffset, false, problem) || !number(l, "xadvance", g.xAdvance, true, problem) ||
                !number(l, "page", page, false, problem))
                return fail(problem);
            if (id < 0 || w < 0 || h < 0) return fail("negative char field");
            if (!inRange(id, kMaxCodePoint)) return fail("bad char id");
            if (!inRange(page, kMaxPage)) return fail("bad char page");
            g.source = Rect(x, y, w, h);
            g.page = static_cast<int>(page);
            font.glyphs[static_cast<unsigned>(id)] = g;
        } else if (l.tag == "kerning") {
            float first = 0, second = 0, amount = 0;
            if (!number(l, "first", first, true, problem) || !number(l, "second", second, true, problem) ||
                !number(l, "amount", amount, true, problem))
                return fail(problem);
            if (!inRange(first, kMaxCodePoint) || !inRange(second, kMaxCodePoint)) return fail("bad kerning pair");
            font.kerning[{static_cast<unsigned>(first), static_cast<unsigned>(second)}] = amount;
        }
        // info, chars, kernings and anything newer carry nothing the label needs.
    }
    if (!sawCommon) return fail("no common line");
    if (font.pages.empty()) return fail("no page line");
    // Checked after the whole text is read, because a char line may precede its page line. Layout
    // and draw can then rely on each glyph's page being a valid index.
    for (const auto& [id, g] : font.glyphs)
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= font.pages.size() || font.pages[g.page].empty())
            return fail("char " + std::to_string(id) + " names a missing page");
    out = std::move(font);
    return true;
}

RefPtr<BitmapLabel> BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    return makeRef<BitmapLabel>(text, fntFile);
}

BitmapLabel::BitmapLabel(std::string text, std::string fntFile) : text_(std::move(text)), fntFile_(std::move(fntFile)) {
    setAnchorPoint({0.5f, 0.5f});
    // Has to run before layout, which reads font_.
    loadFont();
    layout();
}

void BitmapLabel::loadFont() {
    std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(fntFile_);
    if (!text) {
        logLine("missing bitmap font: " + fntFile_);
        return;
    }
    auto font = std::make_shared<BitmapFont>();
    std::string error;
    if (!BitmapFont::parse(*text, *font, &error)) {
        logLine("bad bitmap font " + fntFile_ + ": " + error);
        return;
    }
    const std::string folder = folderOf(fntFile_);
    // Pushes an entry even when the picture is missing (null), so that pages_ keeps the same
    // indices as the font's pages.
    for (const std::string& page : font->pages) pages_.push_back(TextureCache::getInstance()->addImage(folder + page));
    font_ = std::move(font);
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void BitmapLabel::layout() {
    quads_.clear();
    if (!font_) {
        setContentSize({0, 0});
        return;
    }
    // Glyph places are worked out from the top line down (the font's y grows downwards),
    // then turned into the label's y-up space once the height is known.
    struct Placed {
        int page;
        Rect source;
        float x, top;
    };
    std::vector<Placed> placed;
    float pen = 0, width = 0;
    int line = 0;
    // 0 means there is no left neighbour: at the start of a line no kerning applies.
    unsigned previous = 0;
    for (unsigned cp : decodeUtf8(text_)) {
        if (cp == '\n') {
            width = std::max(width, pen);
            pen = 0;
            ++line;
            previous = 0;
            continue;
        }
        auto g = font_->glyphs.find(cp);
        // An unknown character takes no space and leaves `previous` alone, so kerning applies
        // between the characters on either side of it.
        if (g == font_->glyphs.end()) continue;
        if (auto k = font_->kerning.find({previous, cp}); previous && k != font_->kerning.end()) pen += k->second;
        const BitmapFont::Glyph& glyph = g->second;
        // A glyph without area, such as a space, adds no quad but still moves the pen.
        if (glyph.source.size.width > 0 && glyph.source.size.height > 0)
            placed.push_back({glyph.page, glyph.source, pen + glyph.xOffset, line * font_->lineHeight + glyph.yOffset});
        pen += glyph.xAdvance;
        previous = cp;
    }
    // The last line has no line break to record its width, so it is counted here. Width comes from
    // pen advances, not from the glyphs' drawn edges.
    width = std::max(width, pen);
    // Empty text still has one line's height, and a trailing line break adds another.
    const float height = (line + 1) * font_->lineHeight;
    // With two lines of height 20 the label is 40 high; a glyph 10 high with yOffset 3 gets y = 40
    // - 3 - 10 = 27 on the first line and 40 - 23 - 10 = 7 on the second.
    for (const Placed& p : placed)
        quads_.push_back({p.page, p.source, {p.x, height - p.top - p.source.size.height}});
    setContentSize({width, height});
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (opacity == 0) return;
    const Color3B c = getColor();
    // Colour and opacity are applied at draw time, so changing them needs no new layout.
    const Color4B tint{c.r, c.g, c.b, opacity};
    for (const Quad& q : quads_) {
        Texture* page = q.page < static_cast<int>(pages_.size()) ? pages_[q.page].get() : nullptr;
        if (!page) continue;
        const AffineTransform at = nodeToWorld * AffineTransform{1, 0, 0, 1, q.origin.x, q.origin.y};
        // The source is in texture points, which the renderer scales by the page's density, so the
        // font's rectangles also fit a 2x page.
        renderer.drawTexture(page, q.source, q.source.size, at, tint, BlendMode::Normal);
    }
}

}  // namespace engine
