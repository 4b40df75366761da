/*
 * Shows the variant of a button tagged kShownTag and, when tapped, asks the host for
 * onYinSiZhengCe behind the parents' gate. onRun loads the layout and addAction picks the variant;
 * the touch handlers work on the same group of children.
 */
#include "game/promo/YinSiZhengCeShuPingView.h"

#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoSoundManager.h"

using namespace engine;

Node* YinSiZhengCeShuPingView::variants() {
    Node* layout = getUINode();
    return layout ? layout->getChildByName("yinsizhengce") : nullptr;
}

void YinSiZhengCeShuPingView::onRun() {
    auto layout = loadLayout680_1024("yinsizhengce/yinsizhengce_shuping.csb",
                                                             ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    addAction();
}

void YinSiZhengCeShuPingView::addAction() {
    Node* group = variants();
    if (!group) return;
    // Hides all variants first, so what the layout file had visible does not matter; if no child
    // carries kShownTag, the group stays blank.
    for (const auto& child : group->getChildren()) child->setVisible(false);
    for (const auto& child : group->getChildren())
        if (child->getTag() == kShownTag) child->setVisible(true);
}

bool YinSiZhengCeShuPingView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* group = variants();
    if (!group) return false;
    for (const auto& child : group->getChildren()) {
        if (getIsClickNode(child.get(), touch->getLocation())) {
            setClickNode(child.get());
            return true;
        }
    }
    return false;
}

void YinSiZhengCeShuPingView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getClickNode();
    // The release must land on the child first touched, so sliding off cancels the tap.
    if (!clicked || !getIsClickNode(clicked, touch->getLocation())) return;
    TovoSoundManager::getInstance()->onPlayEffect("doudou.mp3");
    TovoParentsGate::ask([] { TovoSDKManager::onYinSiZhengCe(); });
}
