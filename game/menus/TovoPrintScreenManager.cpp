#include "game/menus/TovoPrintScreenManager.h"

#include <cerrno>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"
#include "host/HostBridge.h"
#include "game/frame/TovoSingleton.h"

using engine::Director;

namespace {
constexpr double kHostDelay = 0.3;
constexpr const char* kWriteKey = "printScreenWrite";

// What a parent reads when the picture could not even be written.
std::string notWritten(int code) {
    if (code == ENOSPC || code == EDQUOT || code == EFBIG) return "The photo could not be made: the disk is full.";
    if (code == EACCES || code == EPERM || code == EROFS) return "The photo could not be made: its folder cannot be written.";
    return "The photo could not be made.";
}
}  // namespace

TovoPrintScreenManager* TovoPrintScreenManager::getInstance() {
    return tovoInstance<TovoPrintScreenManager>();
}

engine::RenderTexture* TovoPrintScreenManager::printScreen() {
    saved_ = false;
    writeProblem_.clear();
    notice_ = PrintScreenNotice{PrintScreenNotice::NONE, {}, notice_.serial + 1};
    // Reports about an earlier capture or a link opened elsewhere are not this dialog's news.
    host::takeFailures();
    // A texture of an earlier session (its renderer closed) holds nothing and cannot be
    // drawn into: the capture is made again at this session's window.
    if (texture_ && (!texture_->getTexture() || texture_->getTexture()->isLost())) {
        texture_->removeFromParentAndCleanup(true);
        texture_.reset();
    }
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
        if (!path.empty()) scene->scheduleOnce([this, path](float) { writeCapture(path); }, 0, kWriteKey);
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

void TovoPrintScreenManager::writeCapture(const std::string& path) {
    if (!texture_) return;
    const engine::Image image = texture_->newImage();
    std::string error = "the capture could not be read back";
    int code = 0;
    if (!image.empty() && image.writeFile(path, &error, &code)) return;
    writeProblem_ = notWritten(code);
    engine::logLine("cone-kitchen: the picture was not made: " + error);
}

void TovoPrintScreenManager::savePrintScreening() {
    if (action_ != PRINTSCREEN_SAVE && action_ != PRINTSCREEN_EMAIL) return;
    collectHostFailures();
    // Half a picture is no picture: the host never gets a file that failed to write.
    if (!writeProblem_.empty()) {
        setNotice(PrintScreenNotice::FAILED, writeProblem_);
        return;
    }
    const std::uint32_t before = notice_.serial;
    if (action_ == PRINTSCREEN_SAVE) TovoSDKManager::savePrintScreen();
    if (action_ == PRINTSCREEN_EMAIL) TovoSDKManager::sendEmailPrintScreen();
    collectHostFailures();
    // A host that says nothing has done it; the mail program's window is sign enough of its own.
    if (action_ == PRINTSCREEN_SAVE && notice_.serial == before) setNotice(PrintScreenNotice::SAVED, kSavedText);
}

void TovoPrintScreenManager::collectHostFailures() {
    for (const host::HostFailure& failure : host::takeFailures()) setNotice(PrintScreenNotice::FAILED, failure.message);
}

void TovoPrintScreenManager::setNotice(PrintScreenNotice::Kind kind, const std::string& text) {
    notice_ = PrintScreenNotice{kind, text, notice_.serial + 1};
}

void TovoPrintScreenManager::reset() {
    if (texture_) texture_->removeFromParentAndCleanup(true);
    texture_.reset();
    saved_ = false;
    action_ = PRINTSCREEN_NONE;
    writeProblem_.clear();
    notice_ = PrintScreenNotice{};
}
