#pragma once
// SDL events to the director's input: the mouse is touch 0, fingers are touches 1 and up,
// Escape and the Android back key are the back key. Points are window points, y up.
// Minimising or hiding the window, or the app going to the background, is the game going
// out of sight; restoring it, coming back.
#include <SDL.h>

#include <functional>
#include <map>

#include "engine/base/Math.h"

namespace engine::sdl {

class SdlInput {
public:
    SdlInput() = default;
    SdlInput(SDL_Window* window, SDL_Renderer* renderer, Size logicalSize)
        : window_(window), renderer_(renderer), size_(logicalSize) {}
    void handle(const SDL_Event& event);
    // Called once per change: false when the game goes out of sight, true when it is back.
    // Without a handler the frame loop stops and starts.
    using Visibility = std::function<void(bool shown)>;
    void onVisibilityChange(Visibility handler) { visibility_ = std::move(handler); }

private:
    Vec2 fromLogical(float x, float y) const { return {x, size_.height - y}; }
    Vec2 fromFinger(float nx, float ny) const;
    int touchIdForFinger(SDL_FingerID finger);
    void handleWindow(const SDL_WindowEvent& e);
    void setShown(bool shown);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Size size_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    Visibility visibility_;
    bool shown_ = true;
};

}  // namespace engine::sdl
