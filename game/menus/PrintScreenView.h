#pragma once
// The screenshot dialog: with a camera click it shows the scene as it was when the save
// button was pressed, in a frame, with "photo" (into the gallery), "email" and "close".
// Modal: it takes every touch before the rest of the game while it is open.
#include "engine/events/EventListener.h"
#include "game/frame/TovoBaseView.h"

class PrintScreenView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "printscreen/printscreen.csb";
    // Direct children of the layout's root the dialog looks up.
    static constexpr const char* kLayoutNodes[] = {"png", "core", "photo", "email", "close"};

    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    engine::Node* layoutChild(const char* name);
    void framePicture(engine::Node* picture);
    void undoButtonStretch();

    engine::RefPtr<engine::TouchListener> listener_;
};
