#include "engine/platform/web/PageSafeArea.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Director.h"
#include "engine/core/SafeInsets.h"

namespace engine::web {
namespace {

// clang-format off
// The four insets (left, right, top, bottom) measured from the canvas's own edges, in CSS
// pixels, into `out`; 0 when the page has no such canvas. The insets are the viewport's:
// a canvas that does not reach an edge is covered there only by what passes its border.
EM_JS(int, cone_page_safe_insets, (const char* canvas, float* out), {
    var probe = document.getElementById("cone-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "cone-safe-area";
        probe.setAttribute("aria-hidden", "true");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    var element = document.querySelector(UTF8ToString(canvas));
    if (!element) return 0;
    var style = getComputedStyle(probe);
    var inset = function (side) { var v = parseFloat(style["padding" + side]); return isFinite(v) && v > 0 ? v : 0; };
    var box = element.getBoundingClientRect();
    var width = document.documentElement.clientWidth || window.innerWidth;
    var height = document.documentElement.clientHeight || window.innerHeight;
    var at = out >> 2;
    HEAPF32[at] = Math.max(0, inset("Left") - box.left);
    HEAPF32[at + 1] = Math.max(0, box.right - (width - inset("Right")));
    HEAPF32[at + 2] = Math.max(0, inset("Top") - box.top);
    HEAPF32[at + 3] = Math.max(0, box.bottom - (height - inset("Bottom")));
    return 1;
});

// Marks the page changed on a resize and on a turn of the device (a half turn keeps the
// size, so it fires no resize), and again a little later: some browsers give the new
// insets only after the turn's animation.
EM_JS(void, cone_page_watch_safe_area, (), {
    if (Module.coneSafeArea) return;
    var watch = Module.coneSafeArea = {changed: false};
    var mark = function () { watch.changed = true; };
    var changed = function () { mark(); setTimeout(mark, 300); setTimeout(mark, 1000); };
    window.addEventListener("resize", changed);
    window.addEventListener("orientationchange", changed);
    if (window.screen && screen.orientation && screen.orientation.addEventListener)
        screen.orientation.addEventListener("change", changed);
});

EM_JS(int, cone_page_safe_area_changed, (), {
    var watch = Module.coneSafeArea;
    if (!watch || !watch.changed) return 0;
    watch.changed = false;
    return 1;
});
// clang-format on

}  // namespace

PageSafeArea::PageSafeArea(std::string canvas) : canvas_(std::move(canvas)) { cone_page_watch_safe_area(); }

void PageSafeArea::read() {
    float inBox[4] = {0, 0, 0, 0};
    if (!cone_page_safe_insets(canvas_.c_str(), inBox)) return;
    double boxW = 0, boxH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &boxW, &boxH);
    Director* director = Director::getInstance();
    director->setSafeInsets(insetsInWindow({inBox[0], inBox[1], inBox[2], inBox[3]},
                                           {static_cast<float>(boxW), static_cast<float>(boxH)},
                                           director->getWinSize()));
}

void PageSafeArea::follow() {
    if (cone_page_safe_area_changed()) read();
}

}  // namespace engine::web
