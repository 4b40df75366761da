#pragma once
// A picture drawn into at run time. Nodes are visited into it between begin and end; it can
// be read back (rows from the top) or written to a file. Its contents live on the drawing
// backend and may be lost, so whatever it shows must be rebuildable from game state.
#include <cstdint>
#include <string>

#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    // Null when no renderer is running or the size is not positive.
    static RefPtr<RenderTexture> create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;

    // Drawing goes into the texture until end(); begin keeps what is there.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears to the colour (components 0..1) outside of begin/end.
    void clear(float r, float g, float b, float a);

    // The contents, RGBA rows from the top; empty on failure.
    Image newImage();
    // PNG or JPEG by the path's extension; false (nothing written) for any other.
    bool saveToFile(const std::string& path);

    // The sprite that shows the texture; the render texture draws it as its child.
    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }

private:
    bool init(int width, int height);
    void beginImpl(bool clear, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    bool drawing_ = false;
};

}  // namespace engine
