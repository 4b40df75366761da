#pragma once
// The base of every screen, dialog and panel: builds its content once in onRun, claims
// touches through its own swallowing listener, and finds what the finger touched with
// the shared hit test.
#include <functional>
#include <string>

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "game/frame/TovoReaderManager.h"

// The next thing a child should do on a screen: tap `node`, or, with `to`, drag `node`
// there. Both none: nothing to show (the screen is busy or waits for time to pass).
struct TovoNextMove {
    engine::Node* node = nullptr;
    engine::Node* to = nullptr;
    bool operator==(const TovoNextMove&) const = default;
};

class TovoBaseView : public engine::Node {
public:
    // Makes a view and builds its content; nothing when the view fails to initialise.
    template <typename T, typename... Args>
    static engine::RefPtr<T> create(Args&&... args) {
        engine::RefPtr<T> view = engine::makeRef<T>(std::forward<Args>(args)...);
        if (!view->init()) return nullptr;
        return view;
    }

    virtual bool init();
    void onEnter() override;
    void onExit() override;

    virtual void updateEffect(float dt);
    virtual void onRun() {}
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Remembered without being owned (the background lives on another layer): null once
    // the node has been destroyed.
    virtual engine::Node* getClickNode() { return clickNode_.get(); }
    virtual void setClickNode(engine::Node* node) { clickNode_ = node; }
    virtual engine::Node* getUINode() { return uiNode_.get(); }
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }
    virtual engine::Node* getUIBgNode() { return uiBgNode_.get(); }
    virtual void setUIBgNode(engine::Node* node) { uiBgNode_ = node; }

    // The view this one is a part of (a tool panel's screen, a chooser's step): its parent
    // when that is a `View`, otherwise null (not on a view yet, taken off, or on another kind).
    // The one way a part reaches its whole: it never keeps a pointer of its own to it.
    template <typename View>
    View* getParentView() const {
        return dynamic_cast<View*>(getParent());
    }

    // What the child should do next on this screen, for the hand that comes after a while
    // without progress (TovoIdleHint). Nothing by default.
    virtual TovoNextMove getNextMove() { return {}; }

    // How the view leaves when it is open as a dialog and is closed (its close button, the
    // back key; see TovoDialogStack): at once, unless the dialog animates its way out.
    virtual void onCloseDialog() { removeFromParent(); }

    // Where the view's layouts are fitted: a screen fills the window; a dialog keeps what a
    // child touches inside the safe area (its cover and backdrop still fill the window).
    virtual TovoFitArea getLayoutArea() const { return TovoFitArea::WINDOW; }
    // Every layout a view shows is loaded through these (TovoReaderManager's fitting
    // rules, in the view's layout area), which record its name: the asset test walks the
    // layouts every screen loaded.
    engine::RefPtr<engine::Node> loadLayout(const std::string& file, ALIGNTYPE align, SCALETYPE scale);
    // Measured against the portrait design size, 680 x 1024.
    engine::RefPtr<engine::Node> loadLayout680_1024(const std::string& file, ALIGNTYPE align, SCALETYPE scale);
    // Loaded, fitted and playing its timeline; a one-shot animation removes itself at its end.
    engine::RefPtr<engine::Node> loadAnimation(const std::string& file, ALIGNTYPE align, SCALETYPE scale, bool loop);
    // The layouts this view has loaded so far, each once, in the order first loaded.
    const std::vector<std::string>& getLoadedLayouts() const { return loadedLayouts_; }

    // The dimming backdrop of dialogs, covering the window.
    void addGrayLayer();
    static constexpr engine::Color4B kGrayLayerColor{0, 0, 0, 128};
    // True when `point` (world) lies on the node's bounding box, edges included, and the
    // node and all its ancestors are visible and the node is not fully transparent.
    bool getIsClickNode(engine::Node* node, engine::Vec2 point);
    // Told of every node the hit test is asked about, before it answers: the nodes a
    // child can touch, for the tests that keep the HUD clear of them. One watcher at a
    // time; an empty one removes it.
    static void setHitTestWatcher(std::function<void(engine::Node*)> watcher);
    // Plays `name` at most once per 10 effect ticks (0.5 s).
    void onPlayEffect(const std::string& name);

    int getEffectTick() const { return effectTick_; }

protected:
    engine::TouchListener* getTouchListener() const { return listener_.get(); }

private:
    void recordLayout(const std::string& file);

    int effectTick_ = 0;
    std::vector<std::string> loadedLayouts_;
    engine::WeakPtr<engine::Node> clickNode_;
    engine::WeakPtr<engine::Node> uiNode_;
    engine::WeakPtr<engine::Node> uiBgNode_;
    engine::RefPtr<engine::TouchListener> listener_;
};

// Base of the promotion panels and the exit dialog: served before every view, the HUD
// and the effect layer. Dialogs, so fitted to the safe area.
class TovoUIView : public TovoBaseView {
public:
    TovoFitArea getLayoutArea() const override { return TovoFitArea::SAFE; }
    void onEnter() override;
    void onExit() override;
    // true: no touch reaches the panel (it is sliding away); false: touches again.
    virtual void clearEvent(bool disable);

private:
    engine::RefPtr<engine::TouchListener> panelListener_;
};
