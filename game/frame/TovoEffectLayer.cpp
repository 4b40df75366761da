/*
 * Shows short-lived pictures over the scene (stars, particles, hint hands) and blocks touches
 * while a drag image is up. onEnter starts two schedules, one for the stars and one for the idle
 * hint, and registers the touch listener; onExit undoes all three. The hands are held by reference
 * but looked up through their parent, so one taken off elsewhere counts as gone. TovoEffectManager
 * stands apart: it runs its bounce on the node it is given.
 */
#include "game/frame/TovoEffectLayer.h"

#include <climits>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoSingleton.h"

using engine::Director;
using engine::Vec2;

namespace {
constexpr int kHandZOrder = 101;
// The dialog stack listens at -10 and swallows, so while a dialog is open touches do not get this
// far and do not restart the idle hint.
constexpr int kEffectLayerPriority = -2;
constexpr int kStarsPerTick = 5;

float smallScale() { return TovoScreenFit::smallScale(); }

// The node's position in the effect layer's space (world and layer space coincide).
Vec2 positionInLayer(engine::Node* node, engine::Node* layer) {
    // A node's position is relative to its parent, so the parent converts it; without a parent the
    // position is taken as world space.
    engine::Node* parent = node->getParent();
    const Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return layer->convertToNodeSpace(world);
}
}  // namespace

TovoEffectLayer* TovoEffectLayer::getInstance() { return tovoInstance<TovoEffectLayer>(); }
void TovoEffectLayer::reset() { tovoForgetInstance<TovoEffectLayer>(); }

void TovoEffectLayer::onEnter() {
    schedule([this](float dt) { update(dt); }, 0.1f, kRepeatForever, 0, "update");
    schedule([this](float dt) { idleHint_.update(dt); }, 0, kRepeatForever, 0, "idleHint");
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // The listener's lambdas hold a bare this, so onExit has to take it off the dispatcher before
    // the layer can go.
    Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener_, kEffectLayerPriority);
    Layer::onEnter();
}

void TovoEffectLayer::onExit() {
    Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    unschedule("update");
    unschedule("idleHint");
    Layer::onExit();
}

bool TovoEffectLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Served before every screen: every touch that reaches a screen passes here first.
    idleHint_.onTouch();
    // True claims the finger, and since the listener swallows, nothing served later sees it. False
    // lets the touch travel on to the screen.
    return getChildByName("drop_view") != nullptr;
}
void TovoEffectLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void TovoEffectLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void TovoEffectLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void TovoEffectLayer::update(float) {
    // At ten ticks a second and five stars a tick, the flag brings about 50 stars a second. Each
    // lives 0.3 + 0.5 + 0.3 = 1.1 s, so some 55 are on the layer at once.
    if (getIsScreenStar()) addScreenStar();
}

void TovoEffectLayer::addScreenStar() {
    engine::Random& random = Director::getInstance()->getRandom();
    const engine::Size win = Director::getInstance()->getWinSize();
    const int winW = static_cast<int>(win.width);
    const int winH = static_cast<int>(win.height);
    const float cover = TovoScreenFit::bigScale();
    for (int i = 0; i < kStarsPerTick; ++i) {
        auto star = engine::Sprite::create("xingxing.png");
        addChild(star);
        star->setScale(0);
        // Each number is drawn in its own statement, which fixes the order x, y, size; C++ leaves
        // the order of calls inside an argument list open.
        const int r1 = random.next();
        const int r2 = random.next();
        // The remainder keeps the star inside the window, and the test avoids dividing by zero
        // when a side is below one unit.
        star->setPosition(static_cast<float>(winW > 0 ? r1 % winW : 0), static_cast<float>(winH > 0 ? r2 % winH : 0));
        const int r3 = random.next();
        // r3 = 37 grows the star to 0.7 of the cover scale; a multiple of ten leaves it at 0,
        // unseen until RemoveSelf takes it off.
        star->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.3, cover * static_cast<float>(r3 % 10) / 10.0f),
            engine::RotateTo::create(0.5, 20),
            engine::FadeTo::create(0.3, 0),
            engine::RemoveSelf::create(),
        }));
    }
}

void TovoEffectLayer::addParticle(const std::string& file, Vec2 worldPosition) {
    auto particle = engine::ParticleSystem::create(file);
    // A world position can be used as a child position only because the layer's space and world
    // space coincide.
    particle->setPosition(worldPosition);
    particle->setScale(smallScale());
    addChild(particle);
}

void TovoEffectLayer::addParticle(const std::string& file, engine::Node* node) {
    if (!node) return;
    engine::Node* parent = node->getParent();
    addParticle(file, parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition());
}

void TovoEffectLayer::addClickHead(engine::Node* node, HEADPOSITION position) {
    if (!node) return;
    // One tapping hand at a time: the old one goes before clickHead_ is overwritten, or it would
    // stay on the layer with nothing pointing to it.
    removeClickHead();
    auto hand = engine::Sprite::create("head3.png");
    addChild(hand, kHandZOrder);
    clickHead_ = hand;
    hand->setScale(smallScale());
    hand->setAnchorPoint({0.25f, 0.7f});

    Vec2 p = positionInLayer(node, this);
    const engine::Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    const float sx = TovoScreenFit::nodeScaleX(node);
    const float sy = TovoScreenFit::nodeScaleY(node);
    // p starts at the node's anchor point. With anchor 0.5, width 100 and sx 0.8, HEAD_RIGHT adds
    // 0.5 × 100 × 0.8 = 40, while HEAD_CENTER adds nothing. The other positions leave the hand at
    // the anchor point.
    if (position == HEAD_RIGHT) {
        p.x += (1 - anchor.x) * size.width * sx;
    } else if (position == HEAD_CENTER) {
        p.x += (0.5f - anchor.x) * size.width * sx;
        p.y += (0.5f - anchor.y) * size.height * sy;
    }
    hand->setPosition(p);
    hand->runAction(engine::Animate::create({"head3.png", "head4.png"}, 0.3f, UINT_MAX, true));
}

void TovoEffectLayer::removeClickHead() {
    // getClickHead gives null for a hand that has already left this layer, so only one still here
    // is removed; the reference is dropped either way.
    if (engine::Sprite* hand = getClickHead()) hand->removeFromParent();
    clickHead_.reset();
}

void TovoEffectLayer::addMoveHead(engine::Node* from, engine::Node* to) {
    if (!from || !to) return;
    removeMoveHead();
    const Vec2 start = positionInLayer(from, this);
    const Vec2 end = positionInLayer(to, this);
    auto hand = engine::Sprite::create("head2.png");
    moveHead_ = hand;
    hand->setAnchorPoint({0.35f, 0});
    hand->setRotation(180);
    hand->setScale(smallScale());
    hand->setPosition(start);
    // The 0.01 s move looks like a jump back, so a lap takes 1.01 s. Both ends were read once
    // above, so the hand does not follow nodes that move later.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(1.0, end),
        engine::MoveTo::create(0.01, start),
    })));
    addChild(hand, kHandZOrder);
}

void TovoEffectLayer::removeMoveHead() {
    if (engine::Sprite* hand = getMoveHead()) hand->removeFromParent();
    moveHead_.reset();
}

void TovoEffectLayer::removeAllChildrenWithCleanup(bool cleanup) {
    clickHead_.reset();
    moveHead_.reset();
    Layer::removeAllChildrenWithCleanup(cleanup);
}

TovoEffectManager* TovoEffectManager::getInstance() {
    return tovoInstance<TovoEffectManager>();
}

void TovoEffectManager::playBigToSmall(engine::Node* node, std::function<void()> callback) {
    if (!node) return;
    const float s = node->getScale();
    node->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2, s * 1.2f)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2, s)),
    }));
    if (callback) {
        // A second sequence beside the bounce, its 0.4 s matching the two 0.2 s halves. It is an
        // action of the node, so stopping the node's actions earlier also drops the callback.
        node->runAction(engine::Sequence::create({engine::DelayTime::create(0.4), engine::CallFunc::create(std::move(callback))}));
    }
}
