#pragma once
// The flavour popup over the soft-serve machine: every touch is the popup's while it is
// open; the last flavour picked counts (shown grey), and "yes" hands it to the machine.
#include "game/frame/TovoBaseView.h"

class MakeIceCreamSelectNaiYouView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makeicecream_selectnaiyou.csb";
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
