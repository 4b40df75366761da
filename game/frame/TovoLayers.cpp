/*
 * Turns the back key into closing or opening a dialog, tracks the current view and hides the
 * banner around a dialog. Each layer is one shared instance, handed out by getInstance and let go
 * by reset. The key handler and the dialog layer both open dialogs through the one
 * TovoDialogStack, and when it refuses a dialog the banner is left alone.
 */
#include "game/frame/TovoLayers.h"

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoSingleton.h"

using engine::Director;

TovoBgLayer* TovoBgLayer::getInstance() { return tovoInstance<TovoBgLayer>(); }
void TovoBgLayer::reset() { tovoForgetInstance<TovoBgLayer>(); }

void TovoBgLayer::onEnter() {
    keyListener_ = engine::KeyboardListener::create();
    keyListener_->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keyListener_, this);
    Layer::onEnter();
}

void TovoBgLayer::onExit() {
    // The listener's lambda holds a bare pointer to this layer and onEnter makes a new listener
    // each time, so each exit must take the old one out.
    Director::getInstance()->getEventDispatcher().removeEventListener(keyListener_);
    Layer::onExit();
}

void TovoBgLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    // Back on an open dialog closes it, and never opens a second one over it.
    if (TovoDialogStack::getInstance()->back()) return;
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    TovoDialogStack::getInstance()->open(tovoMakeExitDialog(), scene, "tuichu_view");
}

TovoMainLayer* TovoMainLayer::getInstance() { return tovoInstance<TovoMainLayer>(); }
void TovoMainLayer::reset() { tovoForgetInstance<TovoMainLayer>(); }

void TovoMainLayer::addUINode(engine::RefPtr<engine::Node> node) {
    if (!node) return;
    addChild(node);
    setUINode(node);
}

void TovoMainLayer::removeChild(engine::Node* child, bool cleanup) {
    // Cleared before the base call, which may free the child: uiNode_ holds no reference.
    if (child == uiNode_) uiNode_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void TovoMainLayer::removeAllChildrenWithCleanup(bool cleanup) {
    uiNode_ = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

TovoUiLayer* TovoUiLayer::getInstance() { return tovoInstance<TovoUiLayer>(); }
void TovoUiLayer::reset() { tovoForgetInstance<TovoUiLayer>(); }

void TovoUiLayer::addHideBannerUI(TovoBaseView* dialog) {
    if (!TovoDialogStack::getInstance()->open(dialog, this)) return;
    // Read before hideBanner, which updates the banner flag. A refused dialog has already
    // returned, so it cannot overwrite the answer kept for the open one.
    bannerWasVisible_ = TovoData::getInstance()->getBannerVisible();
    if (bannerWasVisible_) TovoSDKManager::hideBanner();
}

void TovoUiLayer::removeHideBannerUI(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
    // A banner that was hidden before the dialog stays hidden after it.
    if (bannerWasVisible_) TovoSDKManager::showBanner();
}
