/*
 * Loads a layout document and fits its root to the window or the safe area. Both loading paths end
 * in fitNode, which chooses the area, scales the root and then places it by its scaled size, so
 * the scale must be set first. A document that fails to load still gives an empty, fitted node, so
 * callers get a root either way. The animated path then starts the timeline on that same root.
 */
#include "game/frame/TovoReaderManager.h"

#include "engine/actions/Actions.h"
#include "engine/layout/TimelineAction.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutReader.h"

using engine::Node;
using engine::RefPtr;

namespace {

// `room` is the size of the area the layout is fitted to.
void applyScale(Node* root, SCALETYPE scale, float w, float h, engine::Size room) {
    // For a 1024 x 680 design in a 2048 x 1020 room the ratios are 2 and 1.5: SCALE_BIG takes 2,
    // SCALE_SMALL 1.5, and SCALE_FULL stretches by 2 across and 1.5 up. The design sizes are
    // divisors, so neither may be zero.
    switch (scale) {
        case SCALE_BIG: root->setScale(TovoScreenFit::bigScale(room, w, h)); break;
        case SCALE_SMALL: root->setScale(TovoScreenFit::smallScale(room, w, h)); break;
        case SCALE_FULL:
            root->setScaleX(room.width / w);
            root->setScaleY(room.height / h);
            break;
        case SCALE_FULL_X: root->setScale(room.width / w); break;
        case SCALE_FULL_Y: root->setScale(room.height / h); break;
        case SCALE_NONE: break;
    }
}

// In `room`; ALIGN_NONE (and any unknown value) leaves the root where its caller puts it,
// at the origin of its parent, whatever the area.
engine::Vec2 alignedPosition(ALIGNTYPE align, const engine::Rect& room, float w2, float h2) {
    // w2 and h2 are sizes after scaling. A cover larger than the room gets a negative offset: 1360
    // high in a room of 1020 is placed at -170, so the overhang is shared equally by top and
    // bottom.
    const float W = room.size.width, H = room.size.height;
    const engine::Vec2 at = room.origin;
    switch (align) {
        case ALIGN_CENTER: return at + engine::Vec2{(W - w2) / 2, (H - h2) / 2};
        case ALIGN_LEFT_BOTTOM: return at;
        case ALIGN_LEFT_TOP: return at + engine::Vec2{0, H - h2};
        case ALIGN_LEFT_CENTER: return at + engine::Vec2{0, (H - h2) / 2};
        case ALIGN_TOP_CENTER: return at + engine::Vec2{(W - w2) / 2, H - h2};
        case ALIGN_RIGHT_BOTTOM: return at + engine::Vec2{W - w2, 0};
        case ALIGN_RIGHT_TOP: return at + engine::Vec2{W - w2, H - h2};
        case ALIGN_RIGHT_CENTER: return at + engine::Vec2{W - w2, (H - h2) / 2};
        case ALIGN_BOTTOM_CENTER: return at + engine::Vec2{(W - w2) / 2, 0};
        case ALIGN_NONE: break;
    }
    return {0, 0};
}

}  // namespace

void TovoReaderManager::fitNode(Node* root, ALIGNTYPE align, SCALETYPE scale, float w, float h, TovoFitArea area) {
    if (!root) return;
    const engine::Rect room = TovoScreenFit::area(scale == SCALE_BIG ? TovoFitArea::WINDOW : area);
    applyScale(root, scale, w, h, room.size);
    // Read back from the root because SCALE_NONE keeps whatever scale it came with, and SCALE_FULL
    // can give the two axes different values.
    const float sx = root->getScaleX();
    const float sy = root->getScaleY();
    root->setPosition(0, 0);
    root->setPosition(alignedPosition(align, room, sx * w, sy * h));
}

RefPtr<Node> TovoReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w,
                                                  float h, TovoFitArea area) {
    std::optional<engine::LayoutDocument> doc = engine::LayoutReader::load(file);
    // An unreadable layout has been logged by the reader; the screen stays empty.
    RefPtr<Node> root = doc ? doc->root : Node::create();
    fitNode(root, align, scale, w, h, area);
    return root;
}

RefPtr<Node> TovoReaderManager::getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                          TovoFitArea area) {
    return getNodeFromStudio(file, align, scale, kTovoDesignSizePortrait.width, kTovoDesignSizePortrait.height, area);
}

RefPtr<Node> TovoReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                        bool loop, TovoFitArea area) {
    std::optional<engine::LayoutDocument> doc = engine::LayoutReader::load(file);
    RefPtr<Node> root = doc ? doc->root : Node::create();
    fitNode(root, align, scale, kTovoDesignSize.width, kTovoDesignSize.height, area);
    // Without a timeline the root stays as a still picture, and is not removed by itself even when
    // loop is false.
    if (!doc || !doc->timeline) return root;
    root->runAction(engine::TimelineAction::create(*doc->timeline, loop));
    if (!loop) {
        // The duration counts sixtieths of a second: 90 gives 1.5 seconds.
        const double seconds = doc->timeline->duration / 60.0;
        // Runs beside the timeline as a second action and takes the root off its parent at the
        // end, so a caller must not count on a one-shot node staying in the scene.
        root->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
    }
    return root;
}
