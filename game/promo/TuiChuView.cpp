/*
 * Runs the exit dialog: a card in one of two layouts, with or without app slots, that slides in
 * and answers taps on an app, the close button or the quit button. withApps_ remembers which
 * layout is up; the pictures listener compares it with the present state and either rebuilds the
 * card or refills the slots. onTouchBegan picks the node, and onTouchEnded acts on it.
 */
#include "game/promo/TuiChuView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSettings.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PromoLinks.h"
#include "game/promo/PromoSlots.h"

using namespace engine;

namespace {
// The parents may have switched the other games off.
bool exitAppsToShow() {
    return TovoSettings::getInstance()->getShowOtherGames() && AppManager::getInstance()->hasExitAppsToShow();
}
}  // namespace

Node* TuiChuView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

void TuiChuView::onEnter() {
    // Each picture that arrives while the dialog is open shows its app at once.
    picturesListener_ = AppManager::getInstance()->addPicturesListener([this] {
        if (!getUINode()) return;
        if (exitAppsToShow() != withApps_) layOut();
        else addIcon();
    });
    // Past the panels' own entry: the dialog stack serves this dialog's touches.
    Node::onEnter();
}

void TuiChuView::onExit() {
    // The listener captures `this`, so it must not outlive the view's stay in the tree.
    AppManager::getInstance()->removePicturesListener(picturesListener_);
    Node::onExit();
}

void TuiChuView::onRun() {
    addGrayLayer();
    layOut();
    setPositionX(-Director::getInstance()->getWinSize().width);
    runAction(EaseBackOut::create(MoveTo::create(0.5, {0, 0})));
}

void TuiChuView::layOut() {
    // Set before loading, as both the layout choice and addIcon depend on it.
    withApps_ = exitAppsToShow();
    if (Node* shown = getUINode()) shown->removeFromParent();
    auto layout = loadLayout(withApps_ ? kLayout : kLayoutWithoutApps, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    addIcon();
}

void TuiChuView::addIcon() {
    if (!withApps_) return;
    promoFillSlots(layoutChild("gengduo"), AppManager::getInstance()->getTuiChuApps(), 0);
}

bool TuiChuView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    if (Node* slots = layoutChild("gengduo")) {
        for (const auto& slot : slots->getChildren()) {
            // A touch on the slot's "wan" child counts too, but the slot itself is stored:
            // onTouchEnded needs its name and its parent.
            if (getIsClickNode(slot.get(), at) || getIsClickNode(slot->getChildByName("wan"), at)) {
                setClickNode(slot.get());
                return true;
            }
        }
    }
    for (const char* name : {"close", "tuichu"}) {
        Node* button = layoutChild(name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            break;
        }
    }
    return true;  // modal: nothing below is touched while the dialog is open
}

void TuiChuView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    TovoSoundManager::getInstance()->playClickToolDouDou();
    // Slots are told apart by their parent, before the button names are compared: a filled slot
    // carries its app's name, so an app called "close" opens its link instead of closing the
    // dialog.
    if (clicked->getParent() && clicked->getParent()->getName() == "gengduo") {
        if (const APP_TYPE* app = promoFindApp(AppManager::getInstance()->getTuiChuApps(), clicked->getName()))
            promoOpenAppLink(app->appLink);
        return;
    }
    if (clicked->getName() == "close") {
        TovoDialogStack::getInstance()->close(this);
        return;
    }
    if (clicked->getName() == "tuichu") TovoSDKManager::onExit();
}

// Slides out to the right; the stack holds its touches on the way.
void TuiChuView::onCloseDialog() {
    const float width = Director::getInstance()->getWinSize().width;
    // The removal waits for the end of the slide.
    runAction(Sequence::create({EaseBackIn::create(MoveTo::create(0.5, {width, 0})), RemoveSelf::create()}));
}
