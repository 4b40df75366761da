/*
 * Runs the tool shelf of the batter step, where currentStep_ decides which tool may be dragged.
 * setCurrentStep() raises and wiggles that tool; a drag then passes through onToolDropBegan(),
 * onToolDropMoved() and onToolDropEnded(). The targets lie in the layout of the parent
 * MakeBatterView, reached through spot(). Opacity serves as the state: a counter spot near 0 is
 * empty and at 255 filled, and a shelf tool at 0 is used up. The towel alone works while it moves,
 * and wiping the last splash away ends the step through finishStep().
 */
#include "game/kitchen/MakeBatterToolView.h"

#include "engine/actions/Actions.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeBatterView.h"
#include "game/kitchen/StepEndView.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::RotateTo;
using engine::Sequence;

namespace {
constexpr float kRaise = 40;  // design units the active tool floats above its shelf place
constexpr std::uint8_t kPlaced = 255;
// A counter spot this faint still counts as empty: 0 and 1 accept a drop, 2 and above refuse it.
constexpr std::uint8_t kEmptyAtMost = 1;
// Opacity a splash loses for each move of the towel over it: from 255, 25 moves leave 5 and the
// 26th clears it.
constexpr std::uint8_t kWipePerMove = 10;
constexpr const char* kTowelPicture = "2/daoju11.png";

// The ingredients and the whisk, each dropped on the counter spot of its own name.
bool dropsOnOwnSpot(const std::string& tool) {
    return tool == "mianfen" || tool == "suda" || tool == "tang" || tool == "shui" || tool == "niunai" ||
           tool == "jiaoban";
}
bool isEgg(const std::string& tool) { return tool == "jidan1" || tool == "jidan2"; }

// A little dance, over and over: it is this tool's turn.
engine::RefPtr<engine::Action> wiggle() {
    return engine::RepeatForever::create(Sequence::create({
        RotateTo::create(0.2, -20),
        RotateTo::create(0.3, 20),
        RotateTo::create(0.2, -10),
        RotateTo::create(0.1, 5),
        RotateTo::create(0.05, -3),
        RotateTo::create(0.05, 2),
    }));
}
}  // namespace

// MAKEBATTER_END has no case of its own and lands in the default, so after the last step no tool
// is active.
bool MakeBatterToolView::isActiveTool(const std::string& tool, int step) {
    switch (step) {
        case MAKEBATTER_MIANFEN: return tool == "mianfen";
        case MAKEBATTER_SUDA: return tool == "suda";
        case MAKEBATTER_TANG: return tool == "tang";
        case MAKEBATTER_JIDAN: return isEgg(tool);
        case MAKEBATTER_SHUI: return tool == "shui";
        case MAKEBATTER_NIUNAI: return tool == "niunai";
        case MAKEBATTER_JIAOBAN: return tool == "jiaoban";
        case MAKEBATTER_MAOJIN: return tool == "maojin";
        default: return false;
    }
}

TovoNextMove MakeBatterToolView::nextDrag() {
    for (Node* group : toolGroups()) {
        for (const auto& piece : group->getChildren()) {
            const std::string& name = piece->getName();
            // A dropped tool stays on the shelf at opacity 0, so it has to be passed over: with
            // "jidan1" used, the hint moves on to "jidan2".
            if (!isActiveTool(name, currentStep_) || piece->getOpacity() == 0) continue;
            if (dropsOnOwnSpot(name)) return {piece.get(), spot(name)};
            if (isEgg(name)) return {piece.get(), spot("jidan_animate")};
            // The towel's goal is the first splash still to be seen; when none is left, the search
            // ends without a move.
            if (Node* splashes = spot("zang"))
                for (const auto& splash : splashes->getChildren())
                    if (splash->isVisible() && splash->getOpacity() > 0) return {piece.get(), splash.get()};
        }
    }
    return {};
}

void MakeBatterToolView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    setDropType(TOOL_DROP_FREE);
    // Comes after the layout is in place, because it raises and wiggles the first tool's node.
    setCurrentStep(MAKEBATTER_MIANFEN);
}

void MakeBatterToolView::setCurrentStep(int step) {
    // Needed because the raise below is added to the current position: a second call for the same
    // step would lift a tool from 140 to 180 instead of leaving it at 140.
    if (step == currentStep_) return;
    currentStep_ = step;
    for (Node* group : toolGroups()) {
        for (const auto& piece : group->getChildren()) {
            // Both eggs are active in the egg step, so the loop goes on after a match and raises
            // each of them.
            if (!isActiveTool(piece->getName(), step)) {
                piece->stopAllActions();
                continue;
            }
            piece->setPosition(piece->getPosition() + engine::Vec2(0, kRaise));
            piece->runAction(wiggle());
            TovoEffectLayer::getInstance()->addParticle("xiaoxing.plist", piece.get());
            TovoSoundManager::getInstance()->onPlayEffect("lingling.mp3");
            // Hides the shadow that belongs to the raised tool, matched by tag because the shadows
            // in a group share one name.
            for (const auto& sibling : group->getChildren())
                if (sibling->getName() == "yingzi" && sibling->getTag() == piece->getTag()) sibling->setOpacity(0);
        }
    }
}

Node* MakeBatterToolView::counter() {
    auto* scene = getParentView<MakeBatterView>();
    return scene ? scene->getUINode() : nullptr;
}

// Null when this view has no MakeBatterView above it, no layout is loaded or the name is not in
// it; callers test for that and then do nothing.
Node* MakeBatterToolView::spot(const std::string& name) {
    Node* layout = counter();
    return layout ? layout->getChildByName(name) : nullptr;
}

bool MakeBatterToolView::onToolDropBegan(engine::Touch* touch) {
    Node* tool = getClickNode();
    // Refusing here keeps tools out of turn on the shelf, so the later drag methods need not check
    // the step again.
    if (!tool || !isActiveTool(tool->getName(), currentStep_)) return false;
    const std::string& name = tool->getName();
    // The wiggle may have caught the tool at a tilt of up to 20 degrees; the drag starts with it
    // upright.
    tool->setRotation(0);
    setDropNode(tool);
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    if (name == "mianfen") effects->removeMoveHead();
    onDropBegin(touch, name == "maojin" ? kTowelPicture : "", false, false);

    Node* target = nullptr;
    if (dropsOnOwnSpot(name)) {
        target = spot(name);
    } else if (isEgg(name)) {
        target = spot("jidan_animate");
    } else if (Node* splashes = spot("zang")) {
        // The first splash still on the counter; one wiped to nothing is not worth pointing at.
        for (const auto& splash : splashes->getChildren())
            if (splash->isVisible() && splash->getOpacity() > 0) {
                target = splash.get();
                break;
            }
    }
    if (target) effects->addClickHead(target, HEAD_CENTER);
    // An egg is dropped on the zone "jidan_animate", but the outline goes on "jidan", the egg that
    // will appear there.
    outline_.show(isEgg(name) ? spot("jidan") : target);
    return true;
}

void MakeBatterToolView::onToolDropMoved(engine::Touch* touch) {
    Node* tool = getDropNode();
    if (!tool) return;
    // Wiping happens here and not at the drop, so onToolDropEnded() has no branch for the towel.
    if (tool->getName() == "maojin") wipe(touch);
    onDropMove(touch);
}

void MakeBatterToolView::wipe(engine::Touch* touch) {
    Node* splashes = spot("zang");
    if (!splashes) return;
    for (const auto& splash : splashes->getChildren()) {
        // Splashes already wiped away are skipped, so they make no more sound; where several
        // overlap under the towel, one move fades them all.
        if (splash->getOpacity() == 0 || !getIsClickNode(splash, touch->getLocation())) continue;
        onPlayEffect("shua.mp3");
        // Opacity is unsigned, so subtracting 10 from 5 would wrap round to nearly opaque; the
        // last bit is set to 0 instead.
        if (splash->getOpacity() > kWipePerMove) {
            splash->setOpacity(splash->getOpacity() - kWipePerMove);
        } else {
            splash->setOpacity(0);
            TovoEffectLayer::getInstance()->removeClickHead();
        }
    }
    bool allClean = true;
    for (const auto& splash : splashes->getChildren()) allClean = allClean && splash->getOpacity() == 0;
    // The drag goes on after the last splash is gone, and each further move finds everything clean
    // again. stepDone_ keeps those moves from adding another StepEndView.
    if (allClean && !stepDone_) finishStep();
}

void MakeBatterToolView::finishStep() {
    stepDone_ = true;
    setCurrentStep(MAKEBATTER_END);
    TovoButtonLayer::getInstance()->onNextVisible(true);
    if (auto* scene = getParentView<MakeBatterView>()) scene->addChild(TovoBaseView::create<StepEndView>());
}

void MakeBatterToolView::onToolDropEnded(engine::Touch* touch) {
    Node* tool = getDropNode();
    if (!tool) return;
    // Back as it was first: the drop reads an empty spot by its opacity.
    outline_.hide();
    TovoEffectLayer::getInstance()->removeClickHead();
    const std::string& name = tool->getName();
    if (dropsOnOwnSpot(name)) dropIngredient(tool, touch);
    else if (isEgg(name)) dropEgg(tool, touch);
    // Runs for a hit and a miss alike; a miss has changed neither the spot nor the tool by then.
    onDropEnd(touch);
}

void MakeBatterToolView::dropIngredient(Node* tool, engine::Touch* touch) {
    Node* target = spot(tool->getName());
    // The spot must be both hit and still empty. A drop that lands sets it to 255, so the same
    // spot refuses another.
    if (!target || !getIsClickNode(target, touch->getLocation()) || target->getOpacity() > kEmptyAtMost) return;
    TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_success.mp3");
    target->setOpacity(kPlaced);
    TovoEffectManager::getInstance()->playBigToSmall(target, nullptr);
    if (getDropingView()) getDropingView()->setVisible(false);
    // Marks the tool as used: nextDrag() skips shelf pieces at opacity 0.
    tool->setOpacity(0);
    if (tool->getName() != "jiaoban")
        if (Node* shadow = getYingZi(tool)) shadow->setOpacity(0);
    TovoEffectLayer::getInstance()->addClickHead(target, HEAD_CENTER);
}

void MakeBatterToolView::dropEgg(Node* tool, engine::Touch* touch) {
    Node* zone = spot("jidan_animate");
    Node* egg = spot("jidan");
    // Two nodes share the test: the zone tells whether the drop hit, and the opacity of "jidan"
    // whether an egg is already there.
    if (!zone || !egg || !getIsClickNode(zone, touch->getLocation()) || egg->getOpacity() > kEmptyAtMost) return;
    TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_success.mp3");
    // Opaque at once but hidden until the knocking is over. A second egg dropped within that
    // second finds opacity 255 and is refused, though no egg can be seen yet.
    egg->setOpacity(kPlaced);
    egg->setVisible(false);
    if (getDropingView()) getDropingView()->setVisible(false);
    tool->setOpacity(0);
    if (Node* shadow = getYingZi(tool)) shadow->setOpacity(0);

    auto knock = loadAnimation("makebatter_jidan_qiao_animate.csb", ALIGN_NONE,
                                                            SCALE_NONE, false);
    // counter() cannot be null here, since spot() has just found the zone in it.
    counter()->addChild(knock);
    auto knockSound = [] {
        return CallFunc::create([] { TovoSoundManager::getInstance()->onPlayEffect("qiaojidan.mp3"); });
    };
    // The delays add up, so the knocks sound at 0.25 and 0.75 seconds, before the egg shows at
    // 1.0.
    knock->runAction(
        Sequence::create({DelayTime::create(0.25), knockSound(), DelayTime::create(0.5), knockSound()}));
    egg->runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([egg] {
        TovoEffectLayer::getInstance()->addClickHead(egg, HEAD_CENTER);
        egg->setVisible(true);
    })}));
}
