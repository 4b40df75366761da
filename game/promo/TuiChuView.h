#pragma once
// The exit dialog, opened by the back key: the apps of the exit list, a button that asks
// the host to end the game and a close button. Modal: it is served before everything
// else and claims every touch while it is open.
#include "game/frame/TovoBaseView.h"

class TuiChuView : public TovoUIView {
public:
    static constexpr int kPriority = -10;

    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Fills the dialog's slots from the exit list.
    void addIcon();

private:
    engine::Node* layoutChild(const char* name);
    engine::RefPtr<engine::TouchListener> listener_;
};
