#pragma once
#include <cstddef>
#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/io/Image.h"

namespace engine {

// A picture on the drawing backend. The backend derives from it and keeps its handle.
//
// A texture has a pixel density: how many of its pixels make one point of the scene. The
// sharp pictures for large windows are drawn at twice the pixels but keep their size in
// points, so everything placed by points (layouts, touches, positions) stays where it is.
class Texture : public Ref {
public:
    Texture(int width, int height, bool opaque) : width_(width), height_(height), opaque_(opaque) {}
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // True when no pixel is transparent: drawn at full opacity without blending.
    bool isOpaque() const { return opaque_; }
    // True once the backend has let go of the pixels (its renderer closed, or the platform
    // lost them): the texture draws nothing, and whoever keeps it makes it again.
    virtual bool isLost() const { return false; }
    // The bytes of pixels the backend holds for it.
    virtual std::size_t heldBytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }

    // How to read the picture's pixels again, exactly as they were made: a backend may let go
    // of pixels it does not draw (the software renderer keeps of a background stretched past
    // the window only what the window shows) and read them again if they are wanted after all.
    // Empty for a picture that cannot be read again.
    using Reread = std::function<std::optional<Image>()>;
    void setReread(Reread reread) { reread_ = std::move(reread); }
    const Reread& getReread() const { return reread_; }

    // Pixels per point of the picture it was read from: 1 unless it was loaded from a denser
    // picture. A picture resampled for drawing keeps this and its size in points.
    float getContentScale() const { return contentScale_; }
    void setContentScale(float pixelsPerPoint) {
        if (pixelsPerPoint > 0) contentScale_ = pixelsPerPoint;
    }
    // A picture resampled to the size it is drawn at has a whole number of pixels that is
    // not exactly its points times the scale: it keeps its size in points all the same, so
    // that everything placed by it stands where it did.
    void setContentSize(Size points) {
        if (points.width > 0 && points.height > 0) pointSize_ = points;
    }
    // The picture's size in points.
    Size getContentSize() const {
        if (pointSize_.width > 0) return pointSize_;
        return {static_cast<float>(width_) / contentScale_, static_cast<float>(height_) / contentScale_};
    }

    // A rectangle of the texture in points -> the same one in its pixels.
    Rect toPixels(const Rect& points) const {
        const Size size = getContentSize();
        const float kx = width_ / size.width, ky = height_ / size.height;
        return Rect(points.origin.x * kx, points.origin.y * ky, points.size.width * kx, points.size.height * ky);
    }

protected:
    // The backend swapped the pixels for a copy of another size: the picture keeps its size
    // in points, so everything drawn from it covers what it did.
    void resizePixels(int width, int height) {
        if (width <= 0 || height <= 0) return;
        pointSize_ = getContentSize();
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
    bool opaque_;
    float contentScale_ = 1.0f;
    Size pointSize_{0, 0};  // 0: pixels over the content scale
    Reread reread_;
};

}  // namespace engine
