/*
 * Turns SDL mouse, finger, key and window events into the director's input events and visibility
 * changes. The caller passes each event to the one public entry, which filters it, converts its
 * position to y-up points and queues the result. Press state is remembered between events: a move
 * or a release without a known press is dropped, so a touch that ends has also begun.
 */
#include "engine/platform/sdl/SdlInput.h"

#include "engine/core/Director.h"

namespace engine::sdl {
namespace {

void queueTouch(InputEvent::Type type, int id, Vec2 at) {
    InputEvent e;
    e.type = type;
    e.touchId = id;
    e.location = at;
    Director::getInstance()->queueInput(e);
}

void queueKey(InputEvent::Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    Director::getInstance()->queueInput(e);
}

bool isBackKey(SDL_Scancode code) { return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK; }

}  // namespace

Vec2 SdlInput::fromFinger(float nx, float ny) const {
    // Fingers come in window fractions; the renderer knows how the logical size is scaled.
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // The plain scaling is the fallback when there is no renderer or the window has no size. With
    // a logical size of 480 x 320, ny 0.25 gives ly 80, and fromLogical turns that into y 240.
    float lx = nx * size_.width, ly = ny * size_.height;
    if (renderer_ && ww > 0 && wh > 0) SDL_RenderWindowToLogical(renderer_, static_cast<int>(nx * ww), static_cast<int>(ny * wh), &lx, &ly);
    return fromLogical(lx, ly);
}

// Gives a finger its touch id, the same one for as long as the finger stays in the map. Releasing
// it erases the entry and frees the id.
int SdlInput::touchIdForFinger(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The smallest id not held by another finger, so ids stay small and reused.
    int id = 1;
    // The map is ordered by finger, not by id, so each clash starts the scan over. If the ids held
    // are 2 then 1, id 1 clashes with the second, 2 then clashes with the first, and 3 passes a
    // full scan.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [f, used] : fingers_)
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[finger] = id;
    return id;
}

void SdlInput::setShown(bool shown) {
    // A minimised window is also hidden, and a restored one shown: one call per change.
    if (shown == shown_) return;
    shown_ = shown;
    // A handler replaces the default entirely: with one set, the frame loop is not stopped or
    // started here.
    if (visibility_) visibility_(shown);
    else if (shown) Director::getInstance()->startAnimation();
    else Director::getInstance()->stopAnimation();
}

void SdlInput::handleWindow(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_MINIMIZED || e.event == SDL_WINDOWEVENT_HIDDEN) setShown(false);
    if (e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN ||
        e.event == SDL_WINDOWEVENT_MAXIMIZED)
        setShown(true);
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A finger on a touch screen also arrives as a mouse event: take it from the finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A second press without a release between would begin touch 0 twice.
            if (mouseDown_) break;
            mouseDown_ = true;
            queueTouch(InputEvent::Type::TouchBegan, 0, fromLogical(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion without the button held is hovering, which has no touch to move.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            queueTouch(InputEvent::Type::TouchMoved, 0, fromLogical(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            queueTouch(InputEvent::Type::TouchEnded, 0, fromLogical(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            queueTouch(InputEvent::Type::TouchBegan, touchIdForFinger(event.tfinger.fingerId),
                       fromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // Without this check the lookup below would insert an unknown finger with id 0, which
            // is the mouse's.
            if (!fingers_.count(event.tfinger.fingerId)) break;
            queueTouch(InputEvent::Type::TouchMoved, fingers_[event.tfinger.fingerId],
                       fromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP: {
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end()) break;
            const int id = it->second;
            // The id is read before the erase and is free from here on, so the next new finger may
            // get it.
            fingers_.erase(it);
            queueTouch(InputEvent::Type::TouchEnded, id, fromFinger(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_KEYDOWN:
            // Holding the key makes SDL repeat the event; skipping repeats leaves one press for
            // one release.
            if (!event.key.repeat && isBackKey(event.key.keysym.scancode))
                queueKey(InputEvent::Type::KeyPressed, KeyCode::Back);
            break;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.scancode)) queueKey(InputEvent::Type::KeyReleased, KeyCode::Back);
            break;
        case SDL_WINDOWEVENT: handleWindow(event.window); break;
        // These two carry no window event, so they go straight to setShown, which drops a change
        // already made.
        case SDL_APP_WILLENTERBACKGROUND: setShown(false); break;
        case SDL_APP_DIDENTERFOREGROUND: setShown(true); break;
        default: break;
    }
}

}  // namespace engine::sdl
