/*
 * Turns a layout file into a node scaled and placed for the current window. Every loader ends in
 * fitNode, which scales first and then aligns, since the position depends on the scaled size. A
 * layout that cannot be read still yields an empty node, so callers get a root either way. The
 * animated loader also runs the document's timeline on the root.
 */
#include "game/frame/TovoReaderManager.h"

#include "engine/actions/Actions.h"
#include "engine/layout/TimelineAction.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutReader.h"

using engine::Node;
using engine::RefPtr;

namespace {

// For a 1024 x 680 design in a 1280 x 720 window the ratios are 1.25 across and about 1.06 up:
// SCALE_BIG takes 1.25, SCALE_SMALL 1.06, and SCALE_FULL uses each on its own axis, which distorts
// the picture. SCALE_NONE, or a value not listed, leaves the scale the root came with.
void applyScale(Node* root, SCALETYPE scale, float w, float h) {
    switch (scale) {
        case SCALE_BIG: root->setScale(TovoScreenFit::bigScale(w, h)); break;
        case SCALE_SMALL: root->setScale(TovoScreenFit::smallScale(w, h)); break;
        case SCALE_FULL:
            root->setScaleX(TovoScreenFit::fullScaleX(w));
            root->setScaleY(TovoScreenFit::fullScaleY(h));
            break;
        case SCALE_FULL_X: root->setScale(TovoScreenFit::fullScaleX(w)); break;
        case SCALE_FULL_Y: root->setScale(TovoScreenFit::fullScaleY(h)); break;
        case SCALE_NONE: break;
    }
}

// Gives the lower left corner of a w2 x h2 box in a W x H window, with y growing upwards. A box
// larger than the window gets a negative offset when centred: 1280 x 850 in 1280 x 720 lands at
// (0, -65), cropping 65 at the top and at the bottom.
engine::Vec2 alignedPosition(ALIGNTYPE align, float W, float H, float w2, float h2) {
    switch (align) {
        case ALIGN_CENTER: return {(W - w2) / 2, (H - h2) / 2};
        case ALIGN_LEFT_TOP: return {0, H - h2};
        case ALIGN_LEFT_CENTER: return {0, (H - h2) / 2};
        case ALIGN_TOP_CENTER: return {(W - w2) / 2, H - h2};
        case ALIGN_RIGHT_BOTTOM: return {W - w2, 0};
        case ALIGN_RIGHT_TOP: return {W - w2, H - h2};
        case ALIGN_RIGHT_CENTER: return {W - w2, (H - h2) / 2};
        case ALIGN_BOTTOM_CENTER: return {(W - w2) / 2, 0};
        case ALIGN_NONE:
        case ALIGN_LEFT_BOTTOM: break;
    }
    return {0, 0};
}

}  // namespace

void TovoReaderManager::fitNode(Node* root, ALIGNTYPE align, SCALETYPE scale, float w, float h) {
    if (!root) return;
    applyScale(root, scale, w, h);
    // Read back from the node, so under SCALE_NONE the root's own scale still counts in the
    // alignment.
    const float sx = root->getScaleX();
    const float sy = root->getScaleY();
    root->setPosition(0, 0);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    root->setPosition(alignedPosition(align, win.width, win.height, sx * w, sy * h));
}

RefPtr<Node> TovoReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w,
                                                  float h) {
    std::optional<engine::LayoutDocument> doc = engine::LayoutReader::load(file);
    // An unreadable layout has been logged by the reader; the screen stays empty.
    RefPtr<Node> root = doc ? doc->root : Node::create();
    fitNode(root, align, scale, w, h);
    return root;
}

RefPtr<Node> TovoReaderManager::getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align, SCALETYPE scale) {
    return getNodeFromStudio(file, align, scale, kTovoDesignSizePortrait.width, kTovoDesignSizePortrait.height);
}

RefPtr<Node> TovoReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                        bool loop) {
    std::optional<engine::LayoutDocument> doc = engine::LayoutReader::load(file);
    RefPtr<Node> root = doc ? doc->root : Node::create();
    fitNode(root, align, scale, kTovoDesignSize.width, kTovoDesignSize.height);
    // Without a timeline the node is returned still, and it is not removed later even when loop is
    // false.
    if (!doc || !doc->timeline) return root;
    root->runAction(engine::TimelineAction::create(*doc->timeline, loop));
    if (!loop) {
        // The duration is counted in frames at 60 a second, so 90 frames give 1.5 seconds.
        const double seconds = doc->timeline->duration / 60.0;
        // Runs beside the timeline on the same node, so a caller must not count on a one-shot node
        // staying in its parent.
        root->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
    }
    return root;
}
