#pragma once
// The apps panel: slides in from the left over everything, shows the new apps in one row
// and the hot apps five to a row below, scrolling when the rows reach below the panel.
// A tap on an app asks the host to open its page; the close button slides it out.
#include "game/frame/TovoBaseView.h"
#include "game/promo/AppManager.h"

class AppView : public TovoUIView {
public:
    static constexpr float kRowHeight = 241;  // design units
    static constexpr float kTapSlop = 20;     // points a tap may wander before it is a scroll
    static constexpr int kAppsPerRow = 5;

    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Slides out to the right.
    void onCloseDialog() override;

    void addXin();
    void addGengDuo();
    void addGengDuo_1ceng();
    void addGengDuo_shang();
    void addGengDuo_zhong(int row);
    void addGengDuo_xia(int row);
    void addIcon(engine::Node* slot, const APP_TYPE& app);

    bool getScrollEnabled() const { return scrollEnabled_; }
    engine::Node* getCloseLayout() const { return closeLayout_; }

private:
    engine::Node* layoutChild(const char* name);
    engine::Node* scrollContent();  // "gundong"
    // Loads a row layout into the hot rows' container at row `row` and fills its slots.
    engine::Node* addRow(const char* file, int row);
    // The single and bottom rows end the content: "end" moves to the row's bottom.
    void endAfter(engine::Node* row, engine::Node* rowSlots);
    bool openAppAt(engine::Vec2 point);

    engine::Vec2 touchDown_;
    engine::Vec2 lastTouch_;
    bool scrollEnabled_ = false;
    engine::Node* closeLayout_ = nullptr;  // a child of the view
};
