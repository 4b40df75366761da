#pragma once
// The dialogs open over the game (the screenshot dialog, the apps panel, the exit dialog),
// the newest on top. The top dialog gets the back key and every touch; everything else in
// the scene (the screen and its panels, the effects) is paused where it is, its actions
// and scheduled callbacks, until the dialog has left the scene. The music goes on.
// One dialog opens at a time: a request while one is open is refused. Only the parents'
// gate opens over an open dialog, since it guards that dialog's own buttons.
#include <map>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "game/frame/TovoSingleton.h"

class TovoBaseView;

class TovoDialogStack {
public:
    // Served before the promotion panels (-3), the effect layer (-2) and every view.
    static constexpr int kTouchPriority = -10;

    static TovoDialogStack* getInstance();
    // Forgets the open dialogs without closing them and lets the scene run again (a game
    // started afresh in one process).
    void reset();

    // Names the dialog (when a name is given), adds it to `parent` and puts it on top.
    // False, and nothing added, while another dialog is open or without a dialog or parent.
    bool open(engine::RefPtr<TovoBaseView> dialog, engine::Node* parent, const std::string& name = "");
    // Puts the dialog on top of the open one (if any), at `zOrder` in `parent`. False while
    // the top dialog is itself one opened this way, or without a dialog or parent.
    bool openOver(engine::RefPtr<TovoBaseView> dialog, engine::Node* parent, int zOrder);
    // Asks the dialog to leave (TovoBaseView::onCloseDialog). It stays on the stack, taking
    // the touches that reach it to nowhere, until it has left the scene; a second request
    // while it goes does nothing.
    void close(TovoBaseView* dialog);
    // The back key: closes the top dialog. False when no dialog is open.
    bool back();
    // A node that goes on behind a dialog because it holds no step of the game (the HUD
    // finishing the turn its save button began).
    void keepRunningBehindDialogs(engine::Node* node);

    TovoBaseView* getTopDialog() const;
    std::size_t getDialogCount() const { return dialogs_.size(); }
    bool isClosing(const TovoBaseView* dialog) const;

    // A dialog has left the scene, however it was taken off (tests, a change of screen).
    void onDialogLeft(const engine::Node* dialog);

private:
    struct OpenDialog {
        engine::WeakPtr<TovoBaseView> view;
        bool closing = false;
        bool over = false;
    };
    void push(engine::RefPtr<TovoBaseView> dialog, engine::Node* parent, int zOrder, bool over);

    friend class TovoSingleton<TovoDialogStack>;
    TovoDialogStack() = default;
    OpenDialog* find(const engine::Node* dialog);
    void listen();
    void stopListening();
    // Pauses everything in the scene but the top dialog; resumes what it paused before.
    void holdAllButTop();
    void releaseHeld();
    bool isKeptRunning(const engine::Node* node) const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchFinished(engine::Touch* touch, engine::Event* event, bool cancelled);

    std::vector<OpenDialog> dialogs_;
    std::vector<engine::WeakPtr<engine::Node>> held_;
    std::vector<engine::WeakPtr<engine::Node>> keptRunning_;
    // Which dialog claimed each finger down; an empty pointer holds a touch for nobody.
    std::map<int, engine::WeakPtr<TovoBaseView>> claims_;
    engine::RefPtr<engine::TouchListener> listener_;
};
