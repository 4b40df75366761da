#pragma once
// The page's safe area followed into the director's safe insets. The page lets the game
// run under a phone's notch and rounded corners (viewport-fit=cover); the browser says what
// they cover as CSS's env(safe-area-inset-*), which a hidden element of ours takes as its
// padding. Read at start, and again on the first frame after the page changes its size or
// the device turns.
#include <string>

namespace engine::web {

class PageSafeArea {
public:
    // `canvas`: the game's canvas, as a CSS selector. The page's listeners stay for the
    // page's life; a second one finds them there.
    explicit PageSafeArea(std::string canvas);

    // Reads the insets now and hands them to the director.
    void read();
    // Reads them again when the page has changed since; called at the start of a frame, so
    // that what fits itself to the safe area moves between frames, not inside one.
    void follow();

private:
    std::string canvas_;
};

}  // namespace engine::web
