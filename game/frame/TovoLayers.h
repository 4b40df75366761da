#pragma once
// The background, main and dialog layers of the one scene. The HUD and effect layers
// have files of their own.
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

class TovoBaseView;

// Holds the current screen's background layout; watches the back key: it closes the open
// dialog, and opens the exit dialog when none is open.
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
    // Opens a dialog the banner must not cover (TovoDialogStack) and hides the banner while
    // it is open; nothing when another dialog is open.
    void addHideBannerUI(TovoBaseView* dialog);
    void removeHideBannerUI(engine::Node* node);

private:
    bool bannerWasVisible_ = false;
};
