#pragma once
#include "game/frame/TovoBaseView.h"

// The cheer at the end of a kitchen step: eight balloons rise, four at once and four
// 0.8 s later, and the children cheer.
class StepEndView : public TovoBaseView {
public:
    static constexpr int kBalloons = 8;
    // The balloon pictures: the prefix, 1 to kBalloonPictures, ".png".
    static constexpr const char* kBalloonPrefix = "stepend/qiu";
    static constexpr int kBalloonPictures = 4;
    void onRun() override;
};
