/*
 * Gives views their construction step, touch routing, layout loading, hit test and sound throttle.
 * Content is built once, during init and before the view is on the tree, while the listener and
 * the effect tick start on each entry and stop on each exit. The panel base replaces the
 * scene-graph listener with one of fixed priority.
 */
#include "game/frame/TovoBaseView.h"

#include <algorithm>

#include "engine/scene/ColorLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoSoundManager.h"

using engine::Director;
using engine::Event;
using engine::Touch;

namespace {
constexpr int kEffectTicksBetweenSounds = 10;
constexpr int kPanelPriority = -3;

// Built on first use and shared by all views, so a watcher stays set until it is replaced or
// emptied.
std::function<void(engine::Node*)>& hitTestWatcher() {
    static std::function<void(engine::Node*)> watcher;
    return watcher;
}

// The lambdas hold a plain pointer because the view owns the listener, and an owning one would
// form a cycle; hence the listener is removed in onExit.
engine::RefPtr<engine::TouchListener> makeListener(TovoBaseView* view) {
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [view](Touch* t, Event* e) { return view->onTouchBegan(t, e); };
    listener->onTouchMoved = [view](Touch* t, Event* e) { view->onTouchMoved(t, e); };
    listener->onTouchEnded = [view](Touch* t, Event* e) { view->onTouchEnded(t, e); };
    listener->onTouchCancelled = [view](Touch* t, Event* e) { view->onTouchCancelled(t, e); };
    return listener;
}
}  // namespace

bool TovoBaseView::init() {
    onRun();
    return true;
}

void TovoBaseView::onEnter() {
    listener_ = makeListener(this);
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    schedule([this](float dt) { updateEffect(dt); }, 0.05f, kRepeatForever, 0, "updateEffect");
    Node::onEnter();
}

void TovoBaseView::onExit() {
    // The listener belongs to this stay on the tree: entering again makes a new one, never a second.
    Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    unschedule("updateEffect");
    Node::onExit();
}

void TovoBaseView::updateEffect(float) { ++effectTick_; }

bool TovoBaseView::onTouchBegan(Touch*, Event*) { return false; }
void TovoBaseView::onTouchMoved(Touch*, Event*) {}
void TovoBaseView::onTouchEnded(Touch*, Event*) {}
// A cancelled touch ends like a lifted one unless a view overrides this, so cleanup in
// onTouchEnded also runs then.
void TovoBaseView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void TovoBaseView::recordLayout(const std::string& file) {
    if (std::find(loadedLayouts_.begin(), loadedLayouts_.end(), file) == loadedLayouts_.end())
        loadedLayouts_.push_back(file);
}

engine::RefPtr<engine::Node> TovoBaseView::loadLayout(const std::string& file, ALIGNTYPE align, SCALETYPE scale) {
    // Recorded before loading, so the name is listed whatever the load returns.
    recordLayout(file);
    return TovoReaderManager::getNodeFromStudio(file, align, scale, kTovoDesignSize.width, kTovoDesignSize.height,
                                                getLayoutArea());
}

engine::RefPtr<engine::Node> TovoBaseView::loadLayout680_1024(const std::string& file, ALIGNTYPE align,
                                                             SCALETYPE scale) {
    recordLayout(file);
    return TovoReaderManager::getNodeFromStudio680_1024(file, align, scale, getLayoutArea());
}

engine::RefPtr<engine::Node> TovoBaseView::loadAnimation(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                        bool loop) {
    recordLayout(file);
    return TovoReaderManager::getActionNodeFromStudio(file, align, scale, loop, getLayoutArea());
}

void TovoBaseView::addGrayLayer() {
    // The colour of common/hui.png, filled over the window: stretching that picture was a
    // full-window scaled copy, most of a dialog's frame on a software renderer.
    addChild(engine::ColorLayer::create(kGrayLayerColor));
}

void TovoBaseView::setHitTestWatcher(std::function<void(engine::Node*)> watcher) {
    hitTestWatcher() = std::move(watcher);
}

// The bounding box is in the parent's coordinates, so the point is converted there and a node
// without a parent is never hit. With an unscaled parent at (100, 50), point (130, 70) is tested
// as (30, 20).
bool TovoBaseView::getIsClickNode(engine::Node* node, engine::Vec2 point) {
    if (node && hitTestWatcher()) hitTestWatcher()(node);
    if (!node || !node->isVisible() || node->getOpacity() == 0) return false;
    if (!TovoScreenFit::ancestorsVisible(node)) return false;
    engine::Node* parent = node->getParent();
    if (!parent) return false;
    const engine::Vec2 local = parent->convertToNodeSpace(point);
    return node->getBoundingBox().containsPoint(local);
}

void TovoBaseView::onPlayEffect(const std::string& name) {
    // One counter serves all names, and an early request is dropped, not queued: at tick 9 nothing
    // plays, at 10 it plays and counting restarts. A new view starts at 0.
    if (effectTick_ < kEffectTicksBetweenSounds) return;
    effectTick_ = 0;
    TovoSoundManager::getInstance()->onPlayEffect(name);
}

void TovoUIView::onEnter() {
    panelListener_ = makeListener(this);
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(panelListener_, kPanelPriority);
    // Node's version, not TovoBaseView's, which would register a second listener.
    Node::onEnter();
}

void TovoUIView::onExit() {
    Director::getInstance()->getEventDispatcher().removeEventListener(panelListener_);
    Node::onExit();
}

void TovoUIView::clearEvent(bool disable) {
    // Null before the first entry, when this does nothing; each entry makes a new listener, so a
    // disabled state does not carry over.
    if (panelListener_) panelListener_->setEnabled(!disable);
}
