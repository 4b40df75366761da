#pragma once
// The background, main and dialog layers of the one scene. The HUD and effect layers
// have files of their own.
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

// Holds the current screen's background layout; watches the back key.
class TovoBgLayer : public engine::Layer {
public:
    static TovoBgLayer* getInstance();
    // Lets the instance go; the next getInstance() makes a fresh one (tests).
    static void reset();
    void onEnter() override;
    void onExit() override;
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

private:
    engine::RefPtr<engine::KeyboardListener> keyListener_;
};

// Holds the current screen view, one at a time.
class TovoMainLayer : public engine::Layer {
public:
    static TovoMainLayer* getInstance();
    static void reset();
    virtual engine::Node* getUINode() { return uiNode_; }
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }
    // Adds the view and makes it the current one; none is ignored.
    void addUINode(engine::RefPtr<engine::Node> node);
    // The current view is forgotten when it leaves the layer, so it never dangles.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    engine::Node* uiNode_ = nullptr;
};

// Dialogs opened over a screen.
class TovoUiLayer : public engine::Layer {
public:
    static TovoUiLayer* getInstance();
    static void reset();
    // For dialogs the banner must not cover: hides it while they are open.
    void addHideBannerUI(engine::Node* node);
    void removeHideBannerUI(engine::Node* node);

private:
    bool bannerWasVisible_ = false;
};
