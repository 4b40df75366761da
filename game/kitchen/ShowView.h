#pragma once
// The last scene: the girl eats the ice cream the child made. A tap on her mouth button
// shows the timer; the first bite starts a nine-second countdown, every tap on the ice
// cream bites a hole in it, and biting every marked spot in time makes her laugh,
// otherwise she cries. "again" brings back the whole ice cream for another try.
#include "engine/scene/RenderTexture.h"
#include "game/kitchen/SaveFaceView.h"

struct TovoScreen;
class ShowGirlView;

class ShowView : public SaveFaceView {
public:
    static constexpr const char* kLayout = "show.csb";
    static TovoScreen screen();
    // The direct children of "show.csb" the scene works with.
    static constexpr const char* kLayoutNodes[] = {"cream", "zui", "time", "again", "flag"};
    static constexpr int kCountdownSeconds = 9;
    static constexpr float kBiteRadius = 50;  // design units, before the layout's scale
    static constexpr std::uint8_t kMarkerWhole = 255;
    static constexpr std::uint8_t kMarkerBitten = 254;

    // The bite's radius in picture pixels for a layout scaled by `rootScale`, truncated.
    static int biteRadiusFor(float rootScale);

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onExit() override;
    // The countdown's once-a-second tick.
    void update(float dt) override;
    // The try is over: "again" shows and no more bites are taken.
    void onEnd();
    // A whole ice cream, every spot unbitten, the girl craving, the mouth button back.
    void onAgain();
    // The mouth button, then a spot still to bite, then "again".
    TovoNextMove getNextMove() override;

    ShowGirlView* getGirlView() const { return girlView_; }
    bool isStarted() const { return started_; }
    bool isEnded() const { return ended_; }
    int getCountdown() const { return countdown_; }

private:
    engine::Node* layoutChild(const char* name);
    void setTimerText(int seconds);
    // The picture the girl eats: the one captured when the dress-up scene was left.
    engine::RenderTexture* savedPicture() const;
    // `copy`: the picture's pixels, rows from the top.
    void showSavedPicture(engine::Node* cream, engine::Image copy);
    void onBite(engine::Touch* touch);
    bool allSpotsBitten();

    ShowGirlView* girlView_ = nullptr;  // a child of this view
    bool started_ = false;
    bool ended_ = false;
    int countdown_ = kCountdownSeconds;
    // The layout's own ice cream, captured like the dress-up scene's, for a visit to this
    // scene without a readable captured picture (a jump straight here, a lost texture).
    engine::RefPtr<engine::RenderTexture> standIn_;
};
