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
    // The drag source; null once it has been destroyed.
    virtual engine::Node* getDropNode() { return dropNode_.get(); }
    virtual void setDropNode(engine::Node* node) { dropNode_ = node; }
    // The drag image and its trail live in the effect layer's tree, which the scene switcher
    // empties: they count only while they are still on that layer.
    virtual engine::Sprite* getDropingView();
    virtual void setDropingView(engine::Sprite* sprite) { dropingView_ = sprite; }

    engine::MotionStreak* getTrail() const;

protected:
    // Shows or hides every shadow of `node` ("yingzi" siblings with its tag), in a tool panel.
    void setShadowsVisible(engine::Node* node, bool visible);

private:
    void removeTrail();
    // The end of onRemoveDropView, once the image is home.
    void finishRemoval(int mode);

    engine::RefPtr<engine::MotionStreak> trail_;
    engine::WeakPtr<engine::Node> dropNode_;
    engine::RefPtr<engine::Sprite> dropingView_;
};
