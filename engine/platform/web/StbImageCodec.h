#pragma once
// PNG and JPEG through stb_image and stb_image_write, for the browser (the desktop has SDL_image).
namespace engine::web {
// Makes stb the engine's image codec.
void installImageCodec();
}  // namespace engine::web
