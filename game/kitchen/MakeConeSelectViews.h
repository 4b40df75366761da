#pragma once
// The two choosers of the cone step: the cone shape once the wafer is golden, and the
// paper sleeve once the cone stands in its holder. The chosen item turns grey; "yes"
// goes on with whatever is recorded, picked now or before.
#include "game/frame/TovoBaseView.h"

class MakeConeView;

// The shape chooser. Touches that miss its items pass on to the scene.
class MakeConeSeleceConeView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makecone_selectcone.csb";
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};

// The sleeve chooser, with the sleeves that fit the recorded shape. It claims every touch.
class MakeConeSeleceCartonView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makecone_selectcarton.csb";
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
