#pragma once
#include "engine/base/Ref.h"

namespace engine {

// A picture on the drawing backend. The backend derives from it and keeps its handle.
class Texture : public Ref {
public:
    Texture(int width, int height, bool opaque) : width_(width), height_(height), opaque_(opaque) {}
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // True when no pixel is transparent: drawn at full opacity without blending.
    bool isOpaque() const { return opaque_; }

private:
    int width_;
    int height_;
    bool opaque_;
};

}  // namespace engine
