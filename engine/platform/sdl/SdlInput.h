#pragma once
// SDL events to the director's input: the mouse is touch 0, fingers are touches 1 and up,
// Escape and the Android back key are the back key. Points are window points, y up.
// Minimising the window stops the frame loop; restoring it starts it again.
#include <SDL.h>

#include <map>

#include "engine/base/Math.h"

namespace engine::sdl {

class SdlInput {
public:
    SdlInput() = default;
    SdlInput(SDL_Window* window, SDL_Renderer* renderer, Size logicalSize)
        : window_(window), renderer_(renderer), size_(logicalSize) {}
    void handle(const SDL_Event& event);

private:
    Vec2 fromLogical(float x, float y) const { return {x, size_.height - y}; }
    Vec2 fromFinger(float nx, float ny) const;
    int touchIdForFinger(SDL_FingerID finger);
    void handleWindow(const SDL_WindowEvent& e);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Size size_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine::sdl
