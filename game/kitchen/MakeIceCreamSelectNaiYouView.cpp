/*
 * Shows a popup in which one of several flavours is picked and then confirmed. The start of a
 * touch finds the item under the finger and its end acts on it. A pick is written to TovoData at
 * once, so the confirmation passes no flavour along and merely tells the scene to go on.
 */
#include "game/kitchen/MakeIceCreamSelectNaiYouView.h"

#include "game/frame/TovoData.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeIceCreamView.h"

using engine::Node;

void MakeIceCreamSelectNaiYouView::onRun() {
    addGrayLayer();
    auto layout = loadLayout(kLayout, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
}

bool MakeIceCreamSelectNaiYouView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Clearing the old item first means that a touch on empty ground leaves onTouchEnded nothing
    // to do.
    setClickNode(nullptr);
    if (Node* layout = getUINode()) {
        for (const auto& child : layout->getChildren()) {
            const std::string& name = child->getName();
            if ((name == "naiyou" || name == "yes") && getIsClickNode(child, touch->getLocation())) {
                setClickNode(child);
                break;
            }
        }
    }
    // Open, the popup is the only thing that answers.
    return true;
}

void MakeIceCreamSelectNaiYouView::onTouchEnded(engine::Touch*, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    setClickNode(nullptr);
    TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    if (clicked->getName() == "naiyou") {
        TovoData::getInstance()->setNaiYouNum(clicked->getTag());
        // Recolours all the flavours, so the one picked before turns white again.
        for (const auto& child : getUINode()->getChildren())
            if (child->getName() == "naiyou")
                child->setColor(child.get() == clicked ? engine::Color3B::GRAY : engine::Color3B::WHITE);
        return;
    }
    // "yes": the popup goes, so it keeps itself alive until this handler has returned.
    engine::RefPtr<Node> self(this);
    if (auto* scene = getParentView<MakeIceCreamView>()) scene->addNaiYouIcon();
    removeFromParent();
}
