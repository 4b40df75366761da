#pragma once
// The more-games buttons: on the title (MoreGamesView) and in the HUD's column
// (MoreGamesBtnView). A spark runs round the button; a tap opens the apps panel. Until an
// app of the panel's lists has arrived with its picture, the button is not shown.
#include "game/frame/TovoBaseView.h"

class MoreGamesView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "moregames/moregames.csb";
    static constexpr const char* kPicture = "moregames/moregame_zhongwen.png";
    static constexpr const char* kSpark = "moregames/anniu_gen.plist";

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The spark: round the button's edge counter-clockwise from the lower left, 4 s a lap.
    void addAction();

protected:
    engine::Node* button();
    // The button shows only while the apps panel has an app to show, from the moment the
    // first picture arrives.
    void showOnlyWithApps();

private:
    int picturesListener_ = 0;
};

class MoreGamesBtnView : public MoreGamesView {
public:
    static constexpr const char* kLayout = "moregames/moregames_btn.csb";

    void onRun() override;
    void changeLanguage();
};
