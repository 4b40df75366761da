#pragma once
#include "game/frame/TovoBaseView.h"

// The title screen: the title drops in, start pulses, an eye blinks; start leads into
// the kitchen.
struct TovoScreen;

class HomeView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "kaichang.csb";
    static TovoScreen screen();
    // Node names the title looks up in its layout.
    static constexpr const char* kLayoutNodes[] = {"title", "start", "common", "yanpi"};

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onEye();
    void onTitleStart();
    void onStart();

private:
    engine::Node* layoutChild(const char* name);
    float startScale_ = 1.0f;
};
