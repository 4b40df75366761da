/*
 * Turns browser events into engine input. The free functions are the callbacks the constructor
 * registers; each gets the WebInput back through its user pointer and hands the event to a method
 * of it. Those methods convert positions with toEngine() and queue InputEvents on the Director, or
 * stop and start its animation when the page is hidden or shown. mouseDown_ and fingers_ remember
 * which presses are open, so a move or release without a press queues nothing.
 */
#include "engine/platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/events/InputEvent.h"

namespace engine::web {
namespace {

// `at` must already be in engine points, as toEngine() gives them; it is queued unchanged.
void queueTouch(InputEvent::Type type, int id, Vec2 at) {
    InputEvent e;
    e.type = type;
    e.touchId = id;
    e.location = at;
    Director::getInstance()->queueInput(e);
}

void queueKey(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    e.key = KeyCode::Back;
    Director::getInstance()->queueInput(e);
}

// `user` is the `this` pointer given when the callbacks were registered.
WebInput* self(void* user) { return static_cast<WebInput*>(user); }

// Mouse events: the press on the canvas, moves and the release anywhere in the window (a
// drag that leaves the canvas still ends). Returning true keeps the page from selecting text.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // On a move the button field says nothing about what is held, so mouse() ignores `left` there
    // and goes by mouseDown_.
    const bool left = e->button == 0;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) self(user)->mouse(0, e->targetX, e->targetY, left);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) self(user)->mouse(1, e->targetX, e->targetY, left);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) self(user)->mouse(2, e->targetX, e->targetY, left);
    return EM_TRUE;
}

// One event can carry several fingers, and each is passed on as its own touch.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                     : type == EMSCRIPTEN_EVENT_TOUCHEND  ? 2
                                                          : 3;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are down but took no part in this event. Without this
        // test a second finger landing would begin the first one again.
        if (t.isChanged) self(user)->touch(kind, t.identifier, t.targetX, t.targetY);
    }
    // Handled here: no scrolling, zooming or made-up mouse events after the touch.
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    self(user)->key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->key, e->repeat);
    // Only Escape is kept from the browser; other keys keep their usual effect on the page.
    return std::string(e->key) == "Escape";
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    self(user)->visibility(e->hidden);
    return EM_FALSE;
}

}  // namespace

// The browser holds a raw `this` from here on, so the object must stay at one address until its
// destructor runs.
WebInput::WebInput(std::string canvas, Size logicalSize) : canvas_(std::move(canvas)), size_(logicalSize) {
    const char* c = canvas_.c_str();
    emscripten_set_mousedown_callback(c, this, EM_TRUE, &onMouse);
    // The release anywhere on the page, so a press that leaves the canvas still ends.
    emscripten_set_mousemove_callback(c, this, EM_TRUE, &onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &onMouse);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, &onTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, &onTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, &onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, &onTouch);
    // Keys are listened for on the window, so they arrive without the canvas having the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &onVisibility);
}

// A null callback removes the handler. The targets match those of the constructor, so no later
// event calls into the destroyed object.
WebInput::~WebInput() {
    const char* c = canvas_.c_str();
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

// With a 400x300 engine size in a 1000x600 box the scale is min(2.5, 2) = 2 and the side bars are
// 100 wide. CSS point (300, 200) then gives x = (300 - 100) / 2 = 100 and y = 100 from the top,
// which is 200 from the bottom. Points on the bars fall outside the engine's size and are not
// clamped.
Vec2 WebInput::toEngine(double cssX, double cssY) const {
    double boxW = 0, boxH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &boxW, &boxH);
    // A box without area would make the scale zero and the division below meaningless, so one CSS
    // pixel counts as one point.
    if (boxW <= 0 || boxH <= 0) return {static_cast<float>(cssX), size_.height - static_cast<float>(cssY)};
    // The picture keeps its shape inside the box, centred (the page's object-fit: contain).
    const double scale = std::min(boxW / size_.width, boxH / size_.height);
    const double left = (boxW - size_.width * scale) / 2, top = (boxH - size_.height * scale) / 2;
    const double x = (cssX - left) / scale, y = (cssY - top) / scale;
    return {static_cast<float>(x), size_.height - static_cast<float>(y)};
}

// `type` is 0 for a press, 1 for a move and anything else for a release.
void WebInput::mouse(int type, double cssX, double cssY, bool leftButton) {
    if (type == 0) {
        if (!leftButton || mouseDown_) return;
        mouseDown_ = true;
        queueTouch(InputEvent::Type::TouchBegan, 0, toEngine(cssX, cssY));
    } else if (type == 1) {
        if (mouseDown_) queueTouch(InputEvent::Type::TouchMoved, 0, toEngine(cssX, cssY));
    } else {
        // Letting go of another button during a drag does not end it.
        if (!leftButton || !mouseDown_) return;
        mouseDown_ = false;
        queueTouch(InputEvent::Type::TouchEnded, 0, toEngine(cssX, cssY));
    }
}

// With ids 1 and 3 held, a new finger gets 2. A finger already in the map keeps its id.
int WebInput::touchIdForFinger(long finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& held) { return held.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void WebInput::touch(int type, long finger, double cssX, double cssY) {
    const Vec2 at = toEngine(cssX, cssY);
    if (type == 0) {
        queueTouch(InputEvent::Type::TouchBegan, touchIdForFinger(finger), at);
        return;
    }
    // A finger that is not in the map has no open touch, so its move or end is dropped.
    const auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    const int id = it->second;
    if (type == 1) {
        queueTouch(InputEvent::Type::TouchMoved, id, at);
        return;
    }
    // The id was copied out first because erasing invalidates `it`. From here the id is free for
    // the next finger.
    fingers_.erase(it);
    queueTouch(type == 2 ? InputEvent::Type::TouchEnded : InputEvent::Type::TouchCancelled, id, at);
}

void WebInput::key(bool pressed, const std::string& key, bool repeat) {
    if (key != "Escape") return;
    // Holding the key down makes the browser repeat the press; only the first is queued, so one
    // hold gives one press and one release.
    if (pressed && !repeat) queueKey(InputEvent::Type::KeyPressed);
    if (!pressed) queueKey(InputEvent::Type::KeyReleased);
}

void WebInput::visibility(bool hidden) {
    if (hidden) Director::getInstance()->stopAnimation();
    else Director::getInstance()->startAnimation();
}

}  // namespace engine::web
