/*
 * Keeps the open dialogs as a stack and makes the top one modal. push records a dialog, starts the
 * touch listener, adds the dialog to its parent and has holdAllButTop pause the scene around it.
 * close only asks a dialog to leave; the DialogWatch child reports the real departure to
 * onDialogLeft, which drops the entry, works out the paused nodes afresh and stops listening once
 * the stack is empty. A finger's moves and end go to the dialog that claimed it when it went down.
 */
#include "game/frame/TovoDialogStack.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoSingleton.h"

using engine::Event;
using engine::Node;
using engine::Touch;

namespace {
// A child of every open dialog: it hears the dialog leave the scene, however it goes.
class DialogWatch : public Node {
public:
    static constexpr const char* kName = "dialog_watch";
    void onExit() override {
        Node::onExit();
        // A parent that is still running means only the watch was taken off, so the dialog keeps
        // its entry.
        if (Node* dialog = getParent(); dialog && !dialog->isRunning())
            TovoDialogStack::getInstance()->onDialogLeft(dialog);
    }
};
}  // namespace

TovoDialogStack* TovoDialogStack::getInstance() {
    return tovoInstance<TovoDialogStack>();
}

void TovoDialogStack::reset() {
    keptRunning_.clear();
    dialogs_.clear();
    claims_.clear();
    // Must happen here: with the stack emptied, a later onDialogLeft finds no entry and returns
    // before it could resume anything.
    releaseHeld();
    stopListening();
}

bool TovoDialogStack::open(engine::RefPtr<TovoBaseView> dialog, Node* parent, const std::string& name) {
    if (!dialog || !parent || !dialogs_.empty()) return false;
    if (!name.empty()) dialog->setName(name);
    push(std::move(dialog), parent, 0, false);
    return true;
}

bool TovoDialogStack::openOver(engine::RefPtr<TovoBaseView> dialog, Node* parent, int zOrder) {
    if (!dialog || !parent || (!dialogs_.empty() && dialogs_.back().over)) return false;
    push(std::move(dialog), parent, zOrder, true);
    return true;
}

void TovoDialogStack::push(engine::RefPtr<TovoBaseView> dialog, Node* parent, int zOrder, bool over) {
    // The watch and the entry are in place before addChild, so a dialog that leaves while it is
    // still entering is reported and erased. holdAllButTop comes last because it needs the dialog
    // running under its parent. The stack holds only a weak pointer; the parent owns the dialog.
    dialog->addChild(engine::makeRef<DialogWatch>(), 0, DialogWatch::kName);
    dialogs_.push_back({dialog.get(), false, over});
    listen();
    parent->addChild(dialog.get(), zOrder);
    holdAllButTop();
}

void TovoDialogStack::close(TovoBaseView* dialog) {
    if (!dialog) return;
    OpenDialog* open = find(dialog);
    // A dialog that is not on the stack has no closing mark, so its onCloseDialog runs on every
    // request.
    if (open) {
        if (open->closing) return;
        open->closing = true;
    }
    // Kept alive through its own leaving: the caller may be one of its touch handlers.
    const engine::RefPtr<TovoBaseView> keepAlive(dialog);
    dialog->onCloseDialog();
}

bool TovoDialogStack::back() {
    TovoBaseView* top = getTopDialog();
    if (!top) return false;
    close(top);
    return true;
}

// Takes effect at the next holdAllButTop; a node already held stays paused until then.
void TovoDialogStack::keepRunningBehindDialogs(Node* node) {
    if (node) keptRunning_.emplace_back(node);
}

TovoBaseView* TovoDialogStack::getTopDialog() const { return dialogs_.empty() ? nullptr : dialogs_.back().view.get(); }

bool TovoDialogStack::isClosing(const TovoBaseView* dialog) const {
    for (const OpenDialog& open : dialogs_)
        if (open.view.get() == dialog) return open.closing;
    return false;
}

TovoDialogStack::OpenDialog* TovoDialogStack::find(const Node* dialog) {
    for (OpenDialog& open : dialogs_)
        if (open.view.get() == dialog) return &open;
    return nullptr;
}

void TovoDialogStack::onDialogLeft(const Node* dialog) {
    const auto before = dialogs_.size();
    // Entries whose dialog has already been destroyed are swept out as well.
    std::erase_if(dialogs_, [dialog](const OpenDialog& open) { return !open.view || open.view.get() == dialog; });
    if (dialogs_.size() == before) return;
    // When a dialog opened over another leaves, this pauses the scene again around the one
    // beneath; with an empty stack it only resumes.
    holdAllButTop();
    if (dialogs_.empty()) stopListening();
}

void TovoDialogStack::listen() {
    if (listener_) return;
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchFinished(t, e, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchFinished(t, e, true); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener_,
                                                                                           kTouchPriority);
}

void TovoDialogStack::stopListening() {
    if (!listener_) return;
    engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    listener_ = nullptr;
    // With the listener gone, no end of touch would arrive to erase these claims.
    claims_.clear();
}

void TovoDialogStack::holdAllButTop() {
    // Released first, so a dialog that was paused under another one runs again when it becomes the
    // top.
    releaseHeld();
    Node* keep = getTopDialog();
    if (!keep || !keep->isRunning()) return;
    // Climbs from the dialog to the root and pauses the siblings at each level, but not the
    // dialog's own ancestors. For scene > screen > dialog, the screen's other children are paused
    // first, then the scene's other children.
    for (Node* parent = keep->getParent(); parent; keep = parent, parent = parent->getParent()) {
        for (const auto& child : parent->getChildren()) {
            // A node somebody else paused is left out of held_, so releaseHeld does not wake it by
            // mistake.
            if (child.get() == keep || child->isPaused() || isKeptRunning(child.get())) continue;
            child->pause();
            held_.emplace_back(child.get());
        }
    }
}

bool TovoDialogStack::isKeptRunning(const Node* node) const {
    return std::any_of(keptRunning_.begin(), keptRunning_.end(),
                       [node](const engine::WeakPtr<Node>& kept) { return kept.get() == node; });
}

void TovoDialogStack::releaseHeld() {
    for (const engine::WeakPtr<Node>& node : held_)
        if (Node* n = node.get()) n->resume();
    held_.clear();
}

bool TovoDialogStack::onTouchBegan(Touch* touch, Event* event) {
    if (dialogs_.empty()) return false;
    // Modal: the touch stays here whether or not the dialog wants it.
    claims_[touch->getId()] = nullptr;
    TovoBaseView* top = getTopDialog();
    if (!top || isClosing(top)) return true;
    // The handler may close the dialog and drop its last owner; this reference keeps it alive
    // until the handler returns.
    const engine::RefPtr<TovoBaseView> keepAlive(top);
    if (top->onTouchBegan(touch, event)) claims_[touch->getId()] = top;
    return true;
}

void TovoDialogStack::onTouchMoved(Touch* touch, Event* event) {
    auto it = claims_.find(touch->getId());
    if (it == claims_.end()) return;
    if (TovoBaseView* dialog = it->second.get(); dialog && dialog->isRunning()) {
        const engine::RefPtr<TovoBaseView> keepAlive(dialog);
        dialog->onTouchMoved(touch, event);
    }
}

void TovoDialogStack::onTouchFinished(Touch* touch, Event* event, bool cancelled) {
    auto it = claims_.find(touch->getId());
    if (it == claims_.end()) return;
    // The strong reference lets the claim be erased before the handler runs. A handler that closes
    // the dialog can empty claims_, which would leave the iterator invalid.
    const engine::RefPtr<TovoBaseView> dialog = it->second.lock();
    claims_.erase(it);
    // A dialog that left the scene while the finger was down hears nothing of its end.
    if (!dialog || !dialog->isRunning()) return;
    if (cancelled)
        dialog->onTouchCancelled(touch, event);
    else
        dialog->onTouchEnded(touch, event);
}
