#pragma once
// The exit dialog, opened by the back key: the apps of the exit list, a button that asks
// the host to end the game and a close button. A dialog (TovoDialogStack): it takes every
// touch and the back key while it is open. While the exit list has no app to show, the
// card is laid out without its app area; it gains it when an app arrives.
#include "game/frame/TovoBaseView.h"

class TuiChuView : public TovoUIView {
public:
    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onCloseDialog() override;
    // Fills the dialog's slots from the exit list.
    void addIcon();

    static constexpr const char* kLayout = "apps/tuichu_heng.csb";
    static constexpr const char* kLayoutWithoutApps = "apps/tuichu_heng_kong.csb";

private:
    engine::Node* layoutChild(const char* name);
    // Loads the card for the apps there are to show, in place of the one shown.
    void layOut();
    bool withApps_ = false;
    int picturesListener_ = 0;
};
