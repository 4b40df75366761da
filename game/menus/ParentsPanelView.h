#pragma once
// The parents' corner, behind the parents' gate: the music and the sound effects switched
// on and off apart, whether the game shows its maker's other games, the parents' page
// (opened by the host) and a line that says where the settings are kept. A dialog
// (TovoDialogStack): it takes every touch and the back key while it is open.
#include "game/frame/TovoBaseView.h"

class ParentsPanelView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "parents/panel.csb";
    static constexpr const char* kLayoutNodes[] = {"kuang", "music", "effects", "games", "page", "where", "close"};
    static constexpr const char* kName = "parents_panel";
    static constexpr const char* kSwitchOn = "parents/switch_on.png";
    static constexpr const char* kSwitchOff = "parents/switch_off.png";

    // `openPage` is the host call that shows the parents' page.
    explicit ParentsPanelView(void (*openPage)()) : openPage_(openPage) {}
    // Opens the panel in the running scene; false while another dialog is open.
    static bool open(void (*openPage)());

    void onEnter() override;
    // A dialog: its buttons keep inside the safe area.
    TovoFitArea getLayoutArea() const override { return TovoFitArea::SAFE; }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Each switch's picture from the game's state, and the settings line.
    void showState();

private:
    engine::Node* layoutChild(const char* name);
    void showSwitch(const char* name, bool on);
    void showWhere();

    void (*openPage_)() = nullptr;
};
