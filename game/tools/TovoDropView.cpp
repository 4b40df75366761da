/*
 * Puts a copy of a node on the shared effect layer, moves it with the touch and takes it away when
 * the drag ends. The drag source has to be set before onDropBegin, which does nothing without one.
 * Each later step asks getDropingView and getTrail again, because the layer can be emptied between
 * two touches. Removal ends in finishRemoval, reached through an action on the image, and that
 * clears both the image and the source.
 */
#include "game/tools/TovoDropView.h"

#include "engine/actions/Actions.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoScreenFit.h"

using engine::Node;
using engine::Vec2;

namespace {
constexpr const char* kShadowName = "yingzi";
constexpr const char* kToolGroupName = "tool";

// Holding a reference keeps a node alive but not on screen, so the parent is what tells whether it
// still counts.
bool onEffectLayer(const Node* node) { return node && node->getParent() == TovoEffectLayer::getInstance(); }
}  // namespace

engine::Sprite* TovoDropView::getDropingView() {
    // An image that has left the layer is forgotten here, so callers see null and skip their work.
    if (dropingView_ && !onEffectLayer(dropingView_)) dropingView_.reset();
    return dropingView_.get();
}

engine::MotionStreak* TovoDropView::getTrail() const { return onEffectLayer(trail_) ? trail_.get() : nullptr; }

void TovoDropView::setShadowsVisible(Node* node, bool visible) {
    Node* layout = getUINode();
    if (!node || !layout || !layout->getChildByName(kToolGroupName) || !node->getParent()) return;
    // Name and tag must both match, so the shadows of other pieces under the same parent stay as
    // they are.
    for (const auto& sibling : node->getParent()->getChildren())
        if (sibling->getName() == kShadowName && sibling->getTag() == node->getTag()) sibling->setVisible(visible);
}

void TovoDropView::onDropBegin(engine::Touch* touch, const std::string& file, bool visible, bool streak) {
    Node* source = getDropNode();
    if (!source) return;
    source->setVisible(visible);
    // Shadows are hidden only together with the source; a source that stays visible keeps them.
    if (!visible) setShadowsVisible(source, false);

    engine::RefPtr<engine::Sprite> image;
    if (!file.empty()) {
        image = engine::Sprite::create(file);
    } else {
        // A source that is no sprite, or has no texture, still gets an empty sprite, so the drag
        // has a node to move and remove.
        auto* sourceSprite = dynamic_cast<engine::Sprite*>(source);
        image = sourceSprite && sourceSprite->getTexture() ? engine::Sprite::createWithTexture(sourceSprite->getTexture())
                                                          : engine::Sprite::create();
    }
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->addChild(image, kDragImageZOrder, kDragImageName);
    setDropingView(image);
    const float scale = TovoScreenFit::smallScale();
    image->setScale(scale);
    // The touch location is in world coordinates and the image's position is relative to the
    // layer, hence the conversion.
    image->setPosition(effects->convertToNodeSpace(touch->getLocation()));

    removeTrail();
    if (streak) {
        auto trail = engine::MotionStreak::create(1.0f, 1.0f, 10 * scale, engine::Color3B::WHITE, "common/streak.png");
        trail->setPosition(image->getPosition());
        effects->addChild(trail);
        trail_ = trail;
    }
}

void TovoDropView::onDropMove(engine::Touch* touch) {
    engine::Sprite* image = getDropingView();
    if (!image || !image->getParent()) return;
    image->setPosition(image->getParent()->convertToNodeSpace(touch->getLocation()));
    if (engine::MotionStreak* trail = getTrail()) trail->setPosition(image->getPosition());
}

void TovoDropView::onDropEnd(engine::Touch* touch) {
    // The callback comes first, while the trail still exists. With the default callback the trail
    // is then gone at once, while the image is still flying back.
    onDropEndCallBack(touch);
    removeTrail();
}

void TovoDropView::onDropEndCallBack(engine::Touch*) { onRemoveDropView(DROP_NODE_SHOW, true); }

void TovoDropView::removeTrail() {
    if (engine::MotionStreak* trail = getTrail()) trail->removeFromParent();
    trail_.reset();
}

void TovoDropView::onRemoveDropView(int mode, bool flyBack) {
    engine::Sprite* image = getDropingView();
    if (!image) return;
    // Works on the drag image and source as they are when it runs. It runs on the effect
    // layer, so the view may be gone by then.
    engine::WeakPtr<TovoDropView> weakSelf(this);
    engine::WeakPtr<engine::Sprite> weakImage(image);
    auto complete = engine::CallFunc::create([weakSelf, weakImage, mode] {
        if (TovoDropView* self = weakSelf.get()) {
            self->finishRemoval(mode);
            return;
        }
        // The view went first: its image must not stay behind and block every touch.
        if (engine::Sprite* orphan = weakImage.get()) orphan->removeFromParent();
    });
    Node* source = getDropNode();
    if (flyBack && source && source->getParent() && image->getParent()) {
        // The source's position is relative to its own parent, so it goes through world
        // coordinates into the space of the image's parent.
        const Vec2 world = source->getParent()->convertToWorldSpace(source->getPosition());
        const Vec2 home = image->getParent()->convertToNodeSpace(world);
        image->runAction(engine::Sequence::create({engine::MoveTo::create(0.3, home), complete}));
    } else {
        image->runAction(complete);
    }
}

void TovoDropView::finishRemoval(int mode) {
    Node* source = getDropNode();
    // The source is needed up to the last line, which forgets it. DROP_NODE_KEEP matches none of
    // the mode tests, so a source hidden by onDropBegin stays hidden.
    if (mode == DROP_NODE_SHOW) setShadowsVisible(source, true);
    if (engine::Sprite* current = getDropingView()) current->removeFromParent();
    setDropingView(nullptr);
    if (source && mode == DROP_NODE_SHOW) source->setVisible(true);
    if (source && mode == DROP_NODE_HIDE) source->setVisible(false);
    setDropNode(nullptr);
}
