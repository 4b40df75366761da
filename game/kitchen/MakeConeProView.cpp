/*
 * Runs the baking timer as a single action sequence on the knob, which changes the state, swaps
 * the face and slides on. The scene reads the state when the oven opens, by a tap or by the last
 * action here, and takes this view down.
 */
#include "game/kitchen/MakeConeProView.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoReaderManager.h"
#include "game/kitchen/MakeConeView.h"

using engine::CallFunc;
using engine::MoveTo;
using engine::Node;

void MakeConeProView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    Node* knob = layout->getChildByName("pro");
    if (!knob) return;
    // The height is kept for each slide, so the knob moves only sideways.
    const float y = knob->getPositionY();
    auto enter = [this](int state) {
        return CallFunc::create([this, state] {
            bakeState_ = state;
            addBiaoQing();
        });
    };
    // Each state is entered before its slide, so it holds for the whole stretch: an oven opened
    // after 4 s is in BAKE_DONE, one opened after 7 s in BAKE_BURNT. The hint on the open button
    // waits until the wafer is golden.
    knob->runAction(engine::Sequence::create({
        enter(BAKE_RAW),
        MoveTo::create(kStateSeconds, {kRawEndX, y}),
        enter(BAKE_DONE),
        CallFunc::create([this] {
            MakeConeView* scene = getParentView<MakeConeView>();
            Node* open = scene && scene->getUINode() ? scene->getUINode()->getChildByName("kaoxiangkaibtn") : nullptr;
            TovoEffectLayer::getInstance()->addClickHead(open, HEAD_CENTER);
        }),
        MoveTo::create(kStateSeconds, {kDoneEndX, y}),
        enter(BAKE_BURNT),
        MoveTo::create(kStateSeconds, {kBurntEndX, y}),
        // The scene lets go of this view here; nothing of it may be touched afterwards.
        CallFunc::create([this] {
            if (MakeConeView* scene = getParentView<MakeConeView>()) scene->onKaoXiangOpen();
        }),
    }));
}

void MakeConeProView::addBiaoQing() {
    Node* knob = getUINode() ? getUINode()->getChildByName("pro") : nullptr;
    if (!knob) return;
    // The face is a child of the knob and slides with it; the last one must go first or the faces
    // would pile up.
    knob->removeAllChildren();
    const char* face = bakeState_ == BAKE_RAW    ? "3/zhuangtai1.png"
                       : bakeState_ == BAKE_DONE ? "3/zhuangtai2.png"
                                                 : "3/zhuangtai3.png";
    auto sprite = engine::Sprite::create(face);
    const engine::Size size = knob->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    knob->addChild(sprite);
}
