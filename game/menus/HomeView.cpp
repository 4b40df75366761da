/*
 * Builds the title screen, animates it and routes its two buttons. onRun loads the background and
 * the layout, notes the resting scale of "start", then sets off the blink and the entrance. A
 * touch is matched to a button in onTouchBegan and acted on in onTouchEnded: "start" goes on to
 * the ingredient scene, "common" to the parents' gate. Music and app lists are not started by the
 * view but by arriveAtTitle, which the screen entry registers as its arrival hook.
 */
#include "game/menus/HomeView.h"

#include "engine/actions/Actions.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"
#include "game/menus/ParentsPanelView.h"
#include "game/promo/AppManager.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"

using namespace engine;

// Returns null when the layout or the child is missing, so callers check the result before using
// it.
engine::Node* HomeView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

void HomeView::onRun() {
    auto background = loadLayout("kaichang_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);

    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    // The scale must be read before onTitleStart begins to animate the button, because onStart
    // later returns it to this value.
    if (Node* start = layoutChild("start")) startScale_ = start->getScale();
    onEye();
    onTitleStart();
    if (auto privacy = TovoBaseView::create<YinSiZhengCeShuPingView>()) addChild(privacy);
    if (auto moreGames = TovoBaseView::create<MoreGamesView>()) addChild(moreGames);
}

void HomeView::onEye() {
    Node* eyelid = layoutChild("yanpi");
    if (!eyelid) return;
    eyelid->setVisible(false);
    // One round lasts 1.6 seconds: the eyelid stays hidden for 1.5 and shows for 0.1.
    eyelid->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1.5),
        Show::create(),
        DelayTime::create(0.1),
        Hide::create(),
    })));
}

void HomeView::onTitleStart() {
    if (Node* title = layoutChild("title")) {
        // The layout position is saved before the title is lifted by 300, so the drop ends exactly
        // where the layout placed it.
        const Vec2 home = title->getPosition();
        title->setPositionY(home.y + 300);
        title->runAction(Sequence::create({
            EaseBackOut::create(MoveTo::create(0.5, home)),
            ScaleTo::create(0.1, 1.1f, 0.8f),
            ScaleTo::create(0.1, 0.9f, 1.1f),
            ScaleTo::create(0.1, 1.0f),
        }));
    }
    Node* start = layoutChild("start");
    if (!start) return;
    const float popTo = start->getScale();
    start->runAction(Sequence::create({
        ScaleTo::create(0, 0),
        DelayTime::create(0.8),
        EaseBackOut::create(ScaleTo::create(0.5, popTo)),
    }));
    start->runAction(RepeatForever::create(Sequence::create({
        EaseBackOut::create(ScaleTo::create(0.5, startScale_ * 1.1f)),
        EaseBackOut::create(ScaleTo::create(0.5, startScale_)),
    })));
}

bool HomeView::onTouchBegan(Touch* touch, Event*) {
    if (Node* clicked = getClickNode()) {
        // While "start" is still the clicked node, further touches are refused, so a second tap
        // cannot ask for the scene change again. Any other remembered button is dropped and the
        // touch is matched afresh.
        if (clicked->getName() == "start") return false;
        setClickNode(nullptr);
    }
    for (const char* name : {"start", "common"}) {
        Node* button = layoutChild(name);
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            return true;
        }
    }
    return false;
}

void HomeView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    if (clicked->getName() == "start") onStart();
    // The parents' corner, behind the parents' gate; from there the host shows the page.
    if (clicked->getName() == "common")
        TovoParentsGate::ask([] { ParentsPanelView::open(&TovoSDKManager::onCommon); });
}

void HomeView::onStart() {
    Node* start = layoutChild("start");
    if (!start) return;
    TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    TovoEffectLayer::getInstance()->addParticle("xiaoxing.plist", start);
    // The endless pulse is stopped and the resting scale restored first; otherwise the pulse would
    // go on changing the scale during the click effect, which would also start from a size caught
    // mid-pulse.
    start->stopAllActions();
    start->setScale(startScale_);
    // The scene change sits in the effect's callback rather than running straight after the tap.
    TovoEffectManager::getInstance()->playBigToSmall(
        start, [] { TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, true); });
}

namespace {
// The first arrival at the title starts the music and fetches the promoted apps.
void arriveAtTitle() {
    // The flag lives in TovoData, not in the view, so it outlasts this screen and a return to the
    // title neither restarts the music nor repeats the four requests.
    if (TovoData::getInstance()->getFirstHome()) return;
    TovoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
    AppManager* apps = AppManager::getInstance();
    apps->addTuiChuAppHttp();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addChaPinAppHttp();
    TovoData::getInstance()->setFirstHome(true);
}
}  // namespace

TovoScreen HomeView::screen() {
    // onArrive ties arriveAtTitle to this screen, and kLayoutNodes lists the same names that
    // layoutChild looks up, so a renamed node has to change in both.
    return {.scene = SCENE_HOME,
            .name = "title",
            .makeView = &tovoMakeView<HomeView>,
            .banner = true,
            .stars = true,
            .hud = false,
            .onArrive = &arriveAtTitle,
            .shots = {{"title-0.0s", true}, {"title-1.5s", true}, {"title-3s", true}},
            .layoutNodes = {{kLayout, "", {std::begin(kLayoutNodes), std::end(kLayoutNodes)}},
                            {"kaichang_bg.csb", "", {}},
                            {"yinsizhengce/yinsizhengce_shuping.csb", "", {}}},
            .pictures = {"xingxing.png"}};
}
