/*
 * Keeps one process-wide rasterizer pointer, null until setInstance is called; it is stored
 * without taking ownership.
 */
#include "engine/render/TextRasterizer.h"

namespace engine {
namespace {
TextRasterizer*& current() {
    static TextRasterizer* instance = nullptr;
    return instance;
}
}  // namespace

TextRasterizer* TextRasterizer::getInstance() { return current(); }
void TextRasterizer::setInstance(TextRasterizer* rasterizer) { current() = rasterizer; }

}  // namespace engine
