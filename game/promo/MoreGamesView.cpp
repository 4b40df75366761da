/*
 * Shows a button that opens the apps panel through the dialog stack, with a spark circling it.
 * onRun builds the layout, and showOnlyWithApps decides its visibility from the parents' setting
 * and the pictures that have arrived. That check runs on entering, on each picture notice and on a
 * repeating schedule.
 */
#include "game/promo/MoreGamesView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSettings.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"

using namespace engine;

Node* MoreGamesView::button() {
    Node* layout = getUINode();
    return layout ? layout->getChildByName("moregames") : nullptr;
}

void MoreGamesView::onRun() {
    auto layout = loadLayout680_1024(kLayout, ALIGN_RIGHT_BOTTOM, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    if (Node* b = button()) b->setScale(1.5f);
    if (auto* picture = dynamic_cast<Sprite*>(button())) picture->setTexture(kPicture);
    addAction();
}

void MoreGamesView::showOnlyWithApps() {
    // The layout, not the view: the HUD moves and shows the view itself.
    if (Node* layout = getUINode())
        layout->setVisible(TovoSettings::getInstance()->getShowOtherGames() && AppManager::getInstance()->hasMoreGamesToShow());
}

void MoreGamesView::onEnter() {
    picturesListener_ = AppManager::getInstance()->addPicturesListener([this] { showOnlyWithApps(); });
    showOnlyWithApps();
    TovoBaseView::onEnter();
    // The parents may switch the other games off or on while the button is on screen.
    schedule([this](float) { showOnlyWithApps(); }, 0, "showOtherGames");
}

void MoreGamesView::onExit() {
    // The listener holds a bare `this`, so it must be gone before the view can be; the schedule is
    // stopped by the same key onEnter gave it.
    AppManager::getInstance()->removePicturesListener(picturesListener_);
    unschedule("showOtherGames");
    TovoBaseView::onExit();
}

void MoreGamesView::addAction() {
    Node* b = button();
    if (!b) return;
    auto spark = ParticleSystem::create(kSpark);
    b->addChild(spark);
    spark->setPosition(0, 0);
    const Size size = b->getContentSize();
    // Each side takes 1 s whatever its length: on a 200 by 100 button the spark covers 200 units
    // along the bottom, then 100 up the side, in equal time. Positions are in the button's own
    // space, since the spark is its child.
    spark->runAction(RepeatForever::create(Sequence::create({
        MoveTo::create(1, {size.width, 0}),
        MoveTo::create(1, {size.width, size.height}),
        MoveTo::create(1, {0, size.height}),
        MoveTo::create(1, {0, 0}),
    })));
}

bool MoreGamesView::onTouchBegan(Touch* touch, Event*) {
    Node* b = button();
    if (!getIsClickNode(b, touch->getLocation())) return false;
    setClickNode(b);
    return true;
}

void MoreGamesView::onTouchEnded(Touch*, Event*) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    TovoDialogStack::getInstance()->open(TovoBaseView::create<AppView>(), scene);
}

void MoreGamesBtnView::onRun() {
    // kLayout here is this class's own constant, which hides the base's; MoreGamesView::onRun
    // would load the title's layout.
    auto layout = loadLayout680_1024(kLayout, ALIGN_NONE, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    changeLanguage();
    addAction();
}

void MoreGamesBtnView::changeLanguage() {
    if (auto* picture = dynamic_cast<Sprite*>(button())) picture->setTexture(kPicture);
}
