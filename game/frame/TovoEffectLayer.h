#pragma once
// The topmost layer: particles, the title's stars, hint hands, drag images and the
// loading view. While a drag image ("drop_view") is on it, it swallows every touch.
#include <functional>
#include <string>

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoIdleHint.h"

enum HEADPOSITION {
    HEAD_LEFT_TOP = 0,
    HEAD_LEFT = 1,
    HEAD_LEFT_BOTTOM = 2,
    HEAD_RIGHT_TOP = 3,
    HEAD_RIGHT = 4,
    HEAD_RIGHT_BOTTOM = 5,
    HEAD_CENTER = 6,
    HEAD_TOP = 7,
    HEAD_BOTTOM = 8,
};

class TovoEffectLayer : public engine::Layer {
public:
    static TovoEffectLayer* getInstance();
    // Lets the instance go; the next getInstance() makes a fresh one (tests).
    static void reset();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual bool getIsScreenStar() { return isScreenStar_; }
    virtual void setIsScreenStar(bool on) { isScreenStar_ = on; }

    void addParticle(const std::string& file, engine::Vec2 worldPosition);
    void addParticle(const std::string& file, engine::Node* node);
    void addClickHead(engine::Node* node, HEADPOSITION position);
    void removeClickHead();
    // A hand travelling from one node to another, over and over.
    void addMoveHead(engine::Node* from, engine::Node* to);
    void removeMoveHead();
    void addScreenStar();

    // The hands while they are on this layer; null once removed, however that happened.
    engine::Sprite* getClickHead() const { return onThisLayer(clickHead_); }
    engine::Sprite* getMoveHead() const { return onThisLayer(moveHead_); }
    // Emptying the layer forgets the hands too, so a later remove finds none.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The hand that points at the next thing after a while without progress.
    TovoIdleHint& getIdleHint() { return idleHint_; }

private:
    engine::RefPtr<engine::TouchListener> listener_;
    bool isScreenStar_ = false;
    engine::Sprite* onThisLayer(const engine::RefPtr<engine::Sprite>& hand) const {
        return hand && hand->getParent() == this ? hand.get() : nullptr;
    }
    engine::RefPtr<engine::Sprite> moveHead_;
    engine::RefPtr<engine::Sprite> clickHead_;
    TovoIdleHint idleHint_{this};
};

// Canned press feedback for any node.
class TovoEffectManager {
public:
    static TovoEffectManager* getInstance();
    // Bounces the node up by a fifth and back; `callback` (may be empty) runs at 0.4 s.
    void playBigToSmall(engine::Node* node, std::function<void()> callback);
};
