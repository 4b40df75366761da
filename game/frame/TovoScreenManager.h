#pragma once
// The scene switcher: tears the current screen down behind the loading picture and
// builds the next one from its entry in the screen table.
#include "engine/scene/Node.h"
#include "game/frame/TovoScene.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoSingleton.h"

class TovoScreenManager {
public:
    static TovoScreenManager* getInstance();

    void changeScene(int scene, bool loading);
    // Builds the view of the current scene (from changeScene only).
    void loadingCallBack();
    int getCurrentScene() const { return currentScene_; }
    // Back to no screen, for tests that start the game again in one process.
    void reset() { currentScene_ = 0; }

    // The fitting functions, under the switcher's names.
    float getScreenBigScale(float w, float h) const { return TovoScreenFit::bigScale(w, h); }
    float getScreenSmallScale(float w, float h) const { return TovoScreenFit::smallScale(w, h); }
    float getScreenFullScaleX(float w) const { return TovoScreenFit::fullScaleX(w); }
    float getScreenFullScaleY(float h) const { return TovoScreenFit::fullScaleY(h); }
    float getScreenBigScale680_1024() const { return getScreenBigScale(680, 1024); }
    float getScreenSmallScale680_1024() const { return getScreenSmallScale(680, 1024); }
    float getScreenFullScaleX680_1024() const { return getScreenFullScaleX(680); }
    float getScreenFullScaleY680_1024() const { return getScreenFullScaleY(1024); }
    float getScreenNodeScaleX(const engine::Node* node) const { return TovoScreenFit::nodeScaleX(node); }
    float getScreenNodeScaleY(const engine::Node* node) const { return TovoScreenFit::nodeScaleY(node); }
    bool getScreenNodeVisible(const engine::Node* node) const { return TovoScreenFit::ancestorsVisible(node); }

private:
    friend class TovoSingleton<TovoScreenManager>;
    TovoScreenManager() = default;
    int currentScene_ = 0;
};
