// The window's events that take the game out of sight and bring it back, as one call per change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/SdlInput.h"

namespace {

// The event starts zeroed, so the fields a test doesn't set have a known value. SDL 2 puts window
// changes under one event type and tells them apart by this inner code.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(SdlInputVisibility, MinimisingHidingAndTheBackgroundAreOneChangeEach) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<bool> calls;
    };
    // Minimising brings two hiding events and restoring brings two showing ones, yet the first row
    // expects just false and then true: a call is made when the state flips, not for each event.
    const std::vector<Case> cases = {
        {"minimise then restore",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_SHOWN)},
         {false, true}},
        {"shown at start is no change", {windowEvent(SDL_WINDOWEVENT_SHOWN)}, {}},
        {"the app's background", {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)},
         {false, true}},
        {"maximised from minimised", {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_MAXIMIZED)},
         {false, true}},
    };
    for (const Case& c : cases) {
        // A new input for each row starts out as shown, which is why a lone SHOWN event reports
        // nothing, and no state leaks from one row into the next.
        engine::sdl::SdlInput input;
        std::vector<bool> calls;
        input.onVisibilityChange([&calls](bool shown) { calls.push_back(shown); });
        for (const SDL_Event& event : c.events) input.handle(event);
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

}  // namespace
