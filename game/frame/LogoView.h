#pragma once
#include "game/frame/TovoBaseView.h"

// The maker's splash; leads to the title after 0.5 s.
struct TovoScreen;

class LogoView : public TovoBaseView {
public:
    static TovoScreen screen();
    void onRun() override;
};
