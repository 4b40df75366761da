#pragma once
// The privacy-policy button on the title, for the grown-ups: it opens the policy when a
// finger is lifted on it.
#include "game/frame/TovoBaseView.h"

class YinSiZhengCeShuPingView : public TovoBaseView {
public:
    static constexpr int kShownTag = 2;  // the layout carries variants; this game shows this one

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void addAction();

private:
    engine::Node* variants();
};
