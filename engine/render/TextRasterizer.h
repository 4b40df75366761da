#pragma once
// Turns a line of text into pixels. The backend provides it (the scene never sees the
// font library); labels ask for the registered one.
#include <string>

namespace engine {

class Image;

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // White text on transparent pixels, the label's colour is a tint. `fontPath` is a full
    // path; false (with `error`) when the font cannot be opened.
    virtual bool rasterize(const std::string& text, const std::string& fontPath, float size, Image& out,
                           std::string* error) = 0;

    // The backend registers itself; null when none is running.
    static TextRasterizer* getInstance();
    static void setInstance(TextRasterizer* rasterizer);
};

}  // namespace engine
