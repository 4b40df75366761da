#include "game/frame/TovoScreenManager.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/frame/LoadingView.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenPictures.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"
#include "game/frame/TovoSingleton.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;

namespace {
// About one window of pixels a frame: a few milliseconds of each frame the loading picture
// shows, where the build would pay for them all in its one frame.
std::size_t texturesPerFrame() {
    const engine::Size win = Director::getInstance()->getWinSize();
    return static_cast<std::size_t>(4 * win.width * win.height);
}
}  // namespace

TovoScreenManager* TovoScreenManager::getInstance() {
    return tovoInstance<TovoScreenManager>();
}

void TovoScreenManager::changeScene(int scene, bool loading) {
    if (const TovoScreen* leaving = tovoFindScreen(currentScene_); leaving && leaving->onLeave)
        leaving->onLeave(TovoMainLayer::getInstance()->getUINode());
    currentScene_ = scene;
    // The pictures being read for a screen the player is no longer going to.
    engine::TextureCache::getInstance()->cancelPreload();
    TovoSDKManager::hideBanner();

    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->setIsScreenStar(false);
    effects->removeClickHead();
    effects->removeMoveHead();
    effects->removeAllChildren();

    TovoSoundManager::getInstance()->onStopAllEffect();

    if (!loading) {
        TovoMainLayer::getInstance()->removeAllChildren();
        TovoBgLayer::getInstance()->removeAllChildren();
        loadingCallBack();
        return;
    }

    auto loadingView = TovoBaseView::create<LoadingView>();
    effects->addChild(loadingView);
    loadingView->runAction(engine::Sequence::create({
        DelayTime::create(0.3),
        CallFunc::create([] {
            TovoMainLayer::getInstance()->removeAllChildren();
            TovoBgLayer::getInstance()->removeAllChildren();
            TovoUiLayer::getInstance()->removeAllChildren();
        }),
        DelayTime::create(0.3),
        CallFunc::create([scene, view = loadingView.get()] {
            Director::getInstance()->purgeCachedData();
            // Read the next screen's pictures on worker threads while the loading picture shows,
            // and make the textures of those read a few each frame, so the build only takes them.
            if (const TovoScreen* next = tovoFindScreen(scene)) {
                const TovoScreenPictureList list = tovoScreenPictureList(*next);
                engine::TextureCache::getInstance()->preload(list.certain, list.maybe);
                view->schedule([](float) { engine::TextureCache::getInstance()->makeReadTextures(texturesPerFrame()); },
                               0, "make read textures");
            }
        }),
        DelayTime::create(0.5),
        CallFunc::create([this] { loadingCallBack(); }),
        DelayTime::create(0.1),
        engine::RemoveSelf::create(),
    }));
}

void TovoScreenManager::loadingCallBack() {
    TovoButtonLayer::getInstance()->changeScene();
    const TovoScreen* screen = tovoFindScreen(currentScene_);
    if (!screen) return;
    if (screen->banner) TovoSDKManager::showBanner();
    if (screen->interstitial) TovoSDKManager::showInterstial();
    if (screen->stars) TovoEffectLayer::getInstance()->setIsScreenStar(true);
    if (screen->onArrive) screen->onArrive();
    if (screen->makeView) TovoMainLayer::getInstance()->addUINode(screen->makeView());
    // What the build did not take is not drawn yet: no need to hold it.
    engine::TextureCache::getInstance()->cancelPreload();
}
