#pragma once
// The page's input to the director: the mouse is touch 0, fingers on a touch screen are
// touches 1 and up (the smallest id no other finger holds), Escape is the back key, and a
// hidden page stops the frames until it shows again. Points are the engine's window
// points, y up; the canvas is drawn fitted into its box (the page scales it, keeping its
// shape), and events are mapped back through the same fit.
#include <map>
#include <string>

#include "engine/base/Math.h"

namespace engine::web {

class WebInput {
public:
    WebInput(std::string canvas, Size logicalSize);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Where a point of the canvas element's box (CSS pixels from its top left) is in the engine.
    Vec2 toEngine(double cssX, double cssY) const;
    void mouse(int type, double cssX, double cssY, bool leftButton);
    // `finger` is the page's touch identifier.
    void touch(int type, long finger, double cssX, double cssY);
    void key(bool pressed, const std::string& key, bool repeat);
    void visibility(bool hidden);

private:
    int touchIdForFinger(long finger);

    std::string canvas_;
    Size size_;
    bool mouseDown_ = false;
    std::map<long, int> fingers_;
};

}  // namespace engine::web
