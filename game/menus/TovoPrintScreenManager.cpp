#include "game/menus/TovoPrintScreenManager.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"

using engine::Director;

namespace {
constexpr double kHostDelay = 0.3;
constexpr const char* kWriteKey = "printScreenWrite";
}  // namespace

TovoPrintScreenManager* TovoPrintScreenManager::getInstance() {
    static TovoPrintScreenManager* instance = new TovoPrintScreenManager();
    return instance;
}

engine::RenderTexture* TovoPrintScreenManager::printScreen() {
    saved_ = false;
    if (!texture_) {
        const engine::Size win = Director::getInstance()->getWinSize();
        texture_ = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    }
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    if (!texture_ || !renderer) return texture_.get();
    // The last capture may still hang in an open dialog: never draw the texture into itself.
    texture_->removeFromParentAndCleanup(false);
    // The layers sit on the scene, which is not moved: drawn from the window's origin.
    // The HUD and the effect layer are left out of the picture.
    texture_->begin();
    for (engine::Node* layer : {static_cast<engine::Node*>(TovoBgLayer::getInstance()),
                                static_cast<engine::Node*>(TovoMainLayer::getInstance()),
                                static_cast<engine::Node*>(TovoUiLayer::getInstance())})
        layer->visit(*renderer, engine::AffineTransform::identity(), 255);
    texture_->end();
    return texture_.get();
}

void TovoPrintScreenManager::savePrintScreen() {
    action_ = PRINTSCREEN_SAVE;
    beginSavePrintScreen();
}

void TovoPrintScreenManager::sendEmailPrintScreen() {
    action_ = PRINTSCREEN_EMAIL;
    beginSavePrintScreen();
}

void TovoPrintScreenManager::beginSavePrintScreen() {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!saved_ && texture_ && scene) {
        const std::string path = TovoSDKManager::getSDPictures();
        // Written on the next frame, as the renderer's own read-back would be, with the
        // alpha channel, in the format the path's extension names.
        if (!path.empty()) {
            engine::RefPtr<engine::RenderTexture> picture = texture_;
            scene->scheduleOnce([picture, path](float) { picture->saveToFile(path); }, 0, kWriteKey);
        }
    }
    if (scene) {
        // Each request asks the host for its own action: "photo" and then "email" within
        // 0.3 s save once and send once, rather than sending twice.
        const std::int32_t requested = action_;
        scene->runAction(engine::Sequence::create({
            engine::DelayTime::create(kHostDelay),
            engine::CallFunc::create([this, requested] {
                action_ = requested;
                savePrintScreening();
            }),
        }));
    }
    saved_ = true;
}

void TovoPrintScreenManager::savePrintScreening() {
    if (action_ == PRINTSCREEN_SAVE) TovoSDKManager::savePrintScreen();
    if (action_ == PRINTSCREEN_EMAIL) TovoSDKManager::sendEmailPrintScreen();
}

void TovoPrintScreenManager::reset() {
    if (texture_) texture_->removeFromParentAndCleanup(true);
    texture_.reset();
    saved_ = false;
    action_ = PRINTSCREEN_NONE;
}
