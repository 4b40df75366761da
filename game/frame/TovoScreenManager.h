#pragma once
// The scene switcher: tears the current screen down behind the loading picture and
// builds the next one. Also the window-scale functions that layout fitting rests on.
#include "engine/scene/Node.h"
#include "game/frame/TovoScene.h"

class TovoScreenManager {
public:
    static TovoScreenManager* getInstance();

    void changeScene(int scene, bool loading);
    // Builds the view of the current scene (from changeScene only).
    void loadingCallBack();
    int getCurrentScene() const { return currentScene_; }

    float getScreenBigScale(float w, float h) const;
    float getScreenSmallScale(float w, float h) const;
    float getScreenFullScaleX(float w) const;
    float getScreenFullScaleY(float h) const;
    float getScreenBigScale680_1024() const { return getScreenBigScale(680, 1024); }
    float getScreenSmallScale680_1024() const { return getScreenSmallScale(680, 1024); }
    float getScreenFullScaleX680_1024() const { return getScreenFullScaleX(680); }
    float getScreenFullScaleY680_1024() const { return getScreenFullScaleY(1024); }
    // The node's scale times every ancestor's, up to the root.
    float getScreenNodeScaleX(const engine::Node* node) const;
    float getScreenNodeScaleY(const engine::Node* node) const;
    // Whether every ancestor is visible (the node's own flag is not consulted).
    bool getScreenNodeVisible(const engine::Node* node) const;

private:
    TovoScreenManager() = default;
    engine::RefPtr<engine::Node> createView(int scene);
    int currentScene_ = 0;
};
