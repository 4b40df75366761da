#pragma once
// The girl at the table in the show scene: one looping face at a time, with its sound.
#include "game/frame/TovoBaseView.h"

class ShowGirlView : public TovoBaseView {
public:
    enum FACE { FACE_CHAN = 1, FACE_CHI = 2, FACE_XIAO = 3, FACE_KU = 4 };
    // The face layouts, in face order; all four are looping animations.
    static constexpr const char* kFaceLayouts[] = {"show_girl_chan.csb", "show_girl_chi.csb", "show_girl_xiao.csb",
                                                   "show_girl_ku.csb"};
    static constexpr const char* kEatingLoop = "chidongxi.mp3";

    void onRun() override;
    void onExit() override;
    // Craving: always shown again, so a new try starts with her longing look and laugh.
    void addChan();
    // Eating, happy, crying: nothing when she already shows that face.
    void addChi();
    void addXiao();
    void addKu();

    int getFace() const { return face_; }

private:
    void showFace(int face);

    int face_ = FACE_CHAN;
};
