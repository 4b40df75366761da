#pragma once
// The screenshot dialog: with a camera click it shows the scene as it was when the save
// button was pressed, in a frame, with "photo" (into the gallery), "email" and "close".
// A dialog (TovoDialogStack): it takes every touch and the back key while it is open.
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
    void onCloseDialog() override;

private:
    engine::Node* layoutChild(const char* name);
    void framePicture(engine::Node* picture);
    void undoButtonStretch();
};
