#pragma once
// The HUD: a settings button in the top-left corner that unfolds a column (home, music,
// save, common, more games) and a pulsing next button in the top-right corner.
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

class TovoButtonLayer : public engine::Layer {
public:
    static TovoButtonLayer* getInstance();
    // Lets the instance go; the next getInstance() builds a fresh HUD for the window then.
    static void reset();

    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Fits the HUD to the current scene and closes the panel.
    void changeScene();
    void onNextVisible(bool visible);
    engine::Node* getNextButton() const;
    // Every button of the HUD, shown or not: the settings pair, the column (home, the two
    // music buttons, save, common), next, and the more-games button when there is one.
    std::vector<engine::Node*> getButtons() const;

    void onSetOn(engine::Ref* sender);
    // Without a sender the panel closes silently.
    void onSetOff(engine::Ref* sender);
    void onHome(engine::Ref* sender);
    void onMusicOff(engine::Ref* sender);
    void onMusicOn(engine::Ref* sender);
    void onNext(engine::Ref* sender);
    void onSave(engine::Ref* sender);
    void onCommon(engine::Ref* sender);

    bool isPanelOpen() const;

private:
    void onRun();
    void placeButtons();
    void followSafeArea();
    engine::RefPtr<engine::MenuItemImage> makeButton(const char* picture, engine::MenuItemImage*& slot,
                                                     void (TovoButtonLayer::*callback)(engine::Ref*));
    // The column's place in steps from the settings button.
    engine::Vec2 columnPosition(float stepsX, float stepsY) const;
    void moveColumnButton(engine::Node* button, engine::Vec2 target, float angle, bool opening, bool hideAfter);

    engine::MenuItemImage* setOn_ = nullptr;
    engine::MenuItemImage* setOff_ = nullptr;
    engine::MenuItemImage* home_ = nullptr;
    engine::MenuItemImage* musicOn_ = nullptr;
    engine::MenuItemImage* musicOff_ = nullptr;
    engine::MenuItemImage* next_ = nullptr;
    engine::MenuItemImage* save_ = nullptr;
    engine::Node* moreGames_ = nullptr;  // a view of its own, a child of the layer
    engine::MenuItemImage* common_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;
    float margin_ = 10.0f;
    engine::Rect placedIn_;  // the safe area the buttons were placed in
    engine::RefPtr<engine::TouchListener> listener_;
    engine::Director::HookId safeAreaHook_ = 0;
};
