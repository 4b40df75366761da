#pragma once
#include "game/frame/TovoBaseView.h"

// The maker's splash; leads to the title after 0.5 s.
class LogoView : public TovoBaseView {
public:
    void onRun() override;
};
