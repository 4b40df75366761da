#pragma once
// Drags a copy of one of the view's nodes with the finger, above everything, optionally
// with a light trail, and lets it fly back when the drag ends. Whether the copy is over
// a target is the subclass's business.
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoBaseView.h"

enum DROP_NODE_VISIBLE {
    DROP_NODE_KEEP = 1,  // the drag source keeps its visibility, its shadows are untouched
    DROP_NODE_SHOW = 2,  // shadows shown again (in a tool panel), then the source shown
    DROP_NODE_HIDE = 3,  // the source is hidden
};

class TovoDropView : public TovoBaseView {
public:
    // Node name of the drag image on the effect layer.
    static constexpr const char* kDragImageName = "drop_view";
    static constexpr int kDragImageZOrder = 100;

    // `file` is the drag image's picture, or "" to copy the drag source's texture.
    void onDropBegin(engine::Touch* touch, const std::string& file, bool visible, bool streak);
    void onDropMove(engine::Touch* touch);
    void onDropEnd(engine::Touch* touch);
    void onRemoveDropView(int mode, bool flyBack);

    virtual void onDropEndCallBack(engine::Touch* touch);
    virtual engine::Node* getDropNode() { return dropNode_; }
    virtual void setDropNode(engine::Node* node) { dropNode_ = node; }
    virtual engine::Sprite* getDropingView() { return dropingView_; }
    virtual void setDropingView(engine::Sprite* sprite) { dropingView_ = sprite; }

    engine::MotionStreak* getTrail() const { return trail_; }

protected:
    // Shows or hides every shadow of `node` ("yingzi" siblings with its tag), in a tool panel.
    void setShadowsVisible(engine::Node* node, bool visible);

private:
    void removeTrail();

    engine::MotionStreak* trail_ = nullptr;
    engine::Node* dropNode_ = nullptr;
    engine::Sprite* dropingView_ = nullptr;
};
