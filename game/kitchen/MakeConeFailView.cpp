/*
 * Puts up the card for a spoiled wafer; a press on "again" resets the scene through onAgain when
 * released, and the card then removes itself.
 */
#include "game/kitchen/MakeConeFailView.h"

#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeConeView.h"

void MakeConeFailView::onRun() {
    addGrayLayer();
    auto layout = loadLayout(kLayout, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
}

bool MakeConeFailView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // As each touch is claimed, a miss is also followed by onTouchEnded; without this reset it
    // would act on the button pressed before.
    setClickNode(nullptr);
    engine::Node* again = getUINode() ? getUINode()->getChildByName("again") : nullptr;
    if (getIsClickNode(again, touch->getLocation())) {
        TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        setClickNode(again);
    }
    return true;
}

void MakeConeFailView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    if (!clicked || clicked->getName() != "again") return;
    const engine::RefPtr<engine::Node> keepAlive(this);  // removing itself must not end this call early
    if (auto* scene = getParentView<MakeConeView>()) scene->onAgain();
    removeFromParent();
}
