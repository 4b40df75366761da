#pragma once
// Installs SDL_image as the engine's picture decoder and encoder. The platform does this
// when it starts; code that decodes pictures without a platform (tests, tools) calls it itself.

namespace engine::sdl {

void installImageCodec();

}  // namespace engine::sdl
