#include "game/frame/TovoScreenManager.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/SelectMaterialView.h"
#include "game/menus/HomeView.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;

TovoScreenManager* TovoScreenManager::getInstance() {
    static TovoScreenManager* instance = new TovoScreenManager();
    return instance;
}

void TovoScreenManager::changeScene(int scene, bool loading) {
    currentScene_ = scene;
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
        CallFunc::create([] { Director::getInstance()->purgeCachedData(); }),
        DelayTime::create(0.5),
        CallFunc::create([this] { loadingCallBack(); }),
        DelayTime::create(0.1),
        engine::RemoveSelf::create(),
    }));
}

void TovoScreenManager::loadingCallBack() {
    TovoButtonLayer::getInstance()->changeScene();
    switch (currentScene_) {
        case SCENE_HOME:
            TovoSDKManager::showBanner();
            if (!TovoData::getInstance()->getFirstHome()) {
                TovoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
                // The app-list downloads join here when the promotion client lands.
                TovoData::getInstance()->setFirstHome(true);
            }
            TovoEffectLayer::getInstance()->setIsScreenStar(true);
            break;
        case SCENE_MAP:
        case SCENE_SELECT:
        case SCENE_BATTER:
        case SCENE_SHOW:
            TovoSDKManager::showBanner();
            TovoSDKManager::showInterstial();
            break;
        case SCENE_CONE:
        case SCENE_ICECREAM:
        case SCENE_DRESSUP:
            TovoSDKManager::showBanner();
            break;
        case SCENE_TROPHY:
            TovoEffectLayer::getInstance()->setIsScreenStar(true);
            TovoSDKManager::showBanner();
            break;
        default:
            break;
    }
    TovoMainLayer::getInstance()->addUINode(createView(currentScene_));
}

engine::RefPtr<engine::Node> TovoScreenManager::createView(int scene) {
    switch (scene) {
        case SCENE_LOGO: return TovoBaseView::create<LogoView>();
        case SCENE_HOME: return TovoBaseView::create<HomeView>();
        case SCENE_SELECT: return TovoBaseView::create<SelectMaterialView>();
        default: return nullptr;  // screens still to come, and the unreached map and trophy room
    }
}

float TovoScreenManager::getScreenBigScale(float w, float h) const {
    const engine::Size win = Director::getInstance()->getWinSize();
    return std::max(win.width / w, win.height / h);
}
float TovoScreenManager::getScreenSmallScale(float w, float h) const {
    const engine::Size win = Director::getInstance()->getWinSize();
    return std::min(win.width / w, win.height / h);
}
float TovoScreenManager::getScreenFullScaleX(float w) const { return Director::getInstance()->getWinSize().width / w; }
float TovoScreenManager::getScreenFullScaleY(float h) const { return Director::getInstance()->getWinSize().height / h; }

float TovoScreenManager::getScreenNodeScaleX(const engine::Node* node) const {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent()) s *= n->getScaleX();
    return s;
}
float TovoScreenManager::getScreenNodeScaleY(const engine::Node* node) const {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent()) s *= n->getScaleY();
    return s;
}
bool TovoScreenManager::getScreenNodeVisible(const engine::Node* node) const {
    if (!node) return true;
    for (const engine::Node* n = node->getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
