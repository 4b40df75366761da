#pragma once
// The screenshot dialog: with a camera click it shows the scene as it was when the save
// button was pressed, in a frame, with "photo" (into the gallery), "email" and "close".
// A dialog (TovoDialogStack): it takes every touch and the back key while it is open.
// Under the buttons a line says how the last request went; a saved picture also flashes
// the frame, clicks the camera again and shows a tick over "photo" for a moment.
#include <cstdint>

#include "engine/base/Color.h"
#include "game/frame/TovoBaseView.h"

class PrintScreenView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "printscreen/printscreen.csb";
    // The backdrop picture is one flat translucent colour: it is filled over the window,
    // which draws the same pixels as the picture scaled to cover it, without stretching a
    // picture three windows large, mostly off screen, every frame.
    static constexpr const char* kBackdropPicture = "printscreen/printscreen_alpha_bg.png";
    static constexpr engine::Color4B kBackdropColor{43, 26, 16, 178};
    // Direct children of the layout's root the dialog looks up.
    static constexpr const char* kLayoutNodes[] = {"png", "core", "photo", "email", "close", "notice", "tick"};
    // How long the tick stays over "photo", and the flash over the picture, in seconds.
    static constexpr double kTickSeconds = 1.5;
    static constexpr double kFlashSeconds = 0.3;

    void onEnter() override;
    void onExit() override;
    // A dialog: its buttons keep inside the safe area.
    TovoFitArea getLayoutArea() const override { return TovoFitArea::SAFE; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The line under the buttons, its stretch undone and a long one shrunk to the mat.
    void setNoticeText(const std::string& text);
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onCloseDialog() override;

private:
    engine::Node* layoutChild(const char* name);
    void framePicture(engine::Node* picture);
    void undoButtonStretch();
    // Every frame: shows the manager's notice when it is new.
    void followNotice();
    void showNotice(const struct PrintScreenNotice& notice);
    void flashPicture();

    std::uint32_t shownNotice_ = 0;
};
