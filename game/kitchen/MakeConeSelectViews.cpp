/*
 * Runs the two chooser cards over the cone step. A press is remembered as the click node and acted
 * on at release: an item records its tag in TovoData and leaves the card open, so the choice can
 * still be changed, while "yes" calls the scene's next stage and removes the card. The sleeve card
 * depends on the recorded shape, so it has to be created after the shape is chosen.
 */
#include "game/kitchen/MakeConeSelectViews.h"

#include "engine/scene/Sprite.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeConeView.h"

using engine::Node;

namespace {
// The first of the layout's items with one of the two names under the finger.
Node* itemAt(TovoBaseView* view, const char* item, engine::Vec2 at) {
    // Items share one name and are told apart by their tags, so the caller gets the node itself.
    // "yes" is accepted on either card.
    Node* layout = view->getUINode();
    if (!layout) return nullptr;
    for (const auto& child : layout->getChildren()) {
        const std::string& name = child->getName();
        if ((name == item || name == "yes") && view->getIsClickNode(child, at)) return child;
    }
    return nullptr;
}

void bounce(Node* node) {
    // The scale is reset first so that a tap during the last bounce does not start from a
    // half-grown size.
    node->setScale(1.0f);
    TovoEffectManager::getInstance()->playBigToSmall(node, nullptr);
}

// Greys the chosen item and whitens the others.
void markChosen(Node* layout, const char* item, Node* chosen) {
    // "yes" has another name and keeps its colour.
    for (const auto& child : layout->getChildren())
        if (child->getName() == item) child->setColor(child == chosen ? engine::Color3B::GRAY : engine::Color3B::WHITE);
}

void loadPanel(TovoBaseView* view, const char* file) {
    view->addGrayLayer();
    auto layout = view->loadLayout(file, ALIGN_CENTER, SCALE_SMALL);
    view->setUINode(layout);
    view->addChild(layout);
}
}  // namespace

void MakeConeSeleceConeView::onRun() { loadPanel(this, kLayout); }

bool MakeConeSeleceConeView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A miss returns false, so no onTouchEnded follows it and the click node need not be cleared
    // first, unlike on the sleeve card.
    Node* hit = itemAt(this, "cone", touch->getLocation());
    if (!hit) return false;
    TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    setClickNode(hit);
    return true;
}

void MakeConeSeleceConeView::onTouchEnded(engine::Touch*, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    bounce(clicked);
    if (clicked->getName() == "cone") {
        TovoData::getInstance()->setDanTongNum(clicked->getTag());
        markChosen(getUINode(), "cone", clicked);
        return;
    }
    const engine::RefPtr<Node> keepAlive(this);  // removing itself must not end this call early
    if (auto* scene = getParentView<MakeConeView>()) scene->onSelectCone();
    removeFromParent();
}

void MakeConeSeleceCartonView::onRun() {
    loadPanel(this, kLayout);
    // The recorded shape picks the picture family and the item's tag the number: shape 1 with tag
    // 2 gives "3/1/baozhuang1_ui2.png".
    const std::string prefix = MakeConeView::sleeveIconPrefix(TovoData::getInstance()->getDanTongNum());
    for (const auto& child : getUINode()->getChildren()) {
        if (child->getName() != "carton") continue;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
            sprite->setTexture(prefix + std::to_string(child->getTag()) + ".png");
    }
}

bool MakeConeSeleceCartonView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // This card claims misses too, so an older press must be forgotten here or the release would
    // repeat it.
    setClickNode(nullptr);
    if (Node* hit = itemAt(this, "carton", touch->getLocation())) {
        TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        setClickNode(hit);
    }
    return true;
}

void MakeConeSeleceCartonView::onTouchEnded(engine::Touch*, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    bounce(clicked);
    if (clicked->getName() == "carton") {
        TovoData::getInstance()->setDanTongZhiNum(clicked->getTag());
        markChosen(getUINode(), "carton", clicked);
        return;
    }
    // Holds the card until this call returns, as removeFromParent may drop the last other
    // reference.
    const engine::RefPtr<Node> keepAlive(this);
    if (auto* scene = getParentView<MakeConeView>()) scene->onSelectCarton();
    removeFromParent();
}
