#pragma once
// The hand for a child who is lost: when the next thing to do on the screen has stayed
// the same for five seconds with no touch, the effect layer's hint hand points at it
// (a tap, or a drag from a tool to its place), and it goes at the next touch. The next
// thing is the screen's (TovoBaseView::getNextMove); with none, the HUD's next button
// when it is shown. A hand the step put up itself is left alone, and none is added
// beside it.
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoBaseView.h"

class TovoEffectLayer;

class TovoIdleHint {
public:
    static constexpr double kIdleSeconds = 5.0;

    explicit TovoIdleHint(TovoEffectLayer* layer) : layer_(layer) {}

    // Every frame while the effect layer runs (not behind a dialog).
    void update(float dt);
    // A finger went down: the hand goes and the wait starts again.
    void onTouch();
    // The hand this hint put up, while it is on screen.
    engine::Sprite* getHand() const;
    // What that hand shows; nothing while there is none.
    TovoNextMove getShownMove() const { return getHand() ? last_ : TovoNextMove{}; }

private:
    TovoNextMove nextMove() const;
    void removeHand();

    TovoEffectLayer* layer_;  // the owner
    TovoNextMove last_;       // compared only, never followed
    double idle_ = 0;
    engine::WeakPtr<engine::Sprite> hand_;
};
