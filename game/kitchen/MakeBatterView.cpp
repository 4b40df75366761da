/*
 * Builds the counter for the batter step and turns a tap on a placed tool into a timed action
 * sequence. A spot's opacity is its state: 255 means placed and ready to tap, 1 means empty. The
 * view's click node is the lock: a tap sets it, and the sequence clears it when it ends, so one
 * pour, crack or whisk runs at a time. As a sequence finishes, it gives the panel its next step.
 * Visibility of the bowl layers records what is already in the bowl.
 */
#include "game/kitchen/MakeBatterView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeTo;
using engine::Node;
using engine::Sequence;

namespace {
// Asked before the panel (scene-graph order) and after the effect layer (-2), so a
// second finger during a drag never reaches the counter.
constexpr int kListenerPriority = -1;
constexpr std::uint8_t kPlaced = 255;
constexpr std::uint8_t kEmpty = 1;
constexpr double kLayerFadeSeconds = 2.0;
constexpr const char* kWhiskLoop = "jiaoban.mp3";

// How each of the five poured ingredients goes into the bowl.
struct Pouring {
    const char* spot;
    const char* animation;
    const char* loopSound;
    MAKEBATTER_STEP next;
};
// The rows form two chains that meet at the eggs: flour, soda, sugar, then MAKEBATTER_JIDAN, where
// crackEgg takes over and sets MAKEBATTER_SHUI, after which water and milk lead on to the whisk. A
// changed order must be changed in `next` here and in crackEgg.
constexpr Pouring kPourings[] = {
    {"mianfen", "makebatter_mianfen_animate.csb", "daomianfen.mp3", MAKEBATTER_SUDA},
    {"suda", "makebatter_suda_animate.csb", "daodongxi.mp3", MAKEBATTER_TANG},
    {"tang", "makebatter_tang_animate.csb", "daodongxi.mp3", MAKEBATTER_JIDAN},
    {"shui", "makebatter_shui_animate.csb", "daoshui.mp3", MAKEBATTER_NIUNAI},
    {"niunai", "makebatter_niunai_animate.csb", "daoyeti.mp3", MAKEBATTER_JIAOBAN},
};

// Gives null for "jidan" and "jiaoban", which is how onTouchEnded tells a poured ingredient from
// the egg and the whisk. The pointer goes into the constant table and so stays valid.
const Pouring* pouringOf(const std::string& spot) {
    for (const Pouring& p : kPourings)
        if (spot == p.spot) return &p;
    return nullptr;
}

// The layout also holds children that are not spots, such as "wan", "jian" and the added
// animations, and this keeps them from taking a tap.
bool isSpot(const std::string& name) {
    const auto& spots = MakeBatterView::kSpots;
    return std::find(std::begin(spots), std::end(spots), name) != std::end(spots);
}

// Shows a node at `from` and fades it to full over `seconds`.
void fadeIn(Node* node, std::uint8_t from, double seconds) {
    // bowlLayer gives null for a layer it cannot find, so a missing layer only loses its fade.
    if (!node) return;
    node->setVisible(true);
    node->setOpacity(from);
    node->runAction(FadeTo::create(seconds, kPlaced));
}
}  // namespace

void MakeBatterView::onRun() {
    auto background = loadLayout("makebatter_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);

    // toolView_ is a bare pointer, good only while the panel stays a child of this view.
    auto panel = TovoBaseView::create<MakeBatterToolView>();
    toolView_ = panel.get();
    addChild(panel);

    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    // Spots are emptied by opacity, not by visibility, because onTouchBegan and getNextMove read
    // the opacity to learn whether something has been placed.
    for (const char* name : {"jidan", "mianfen", "suda", "tang", "shui", "niunai", "jiaoban", "jidan_animate"})
        if (Node* spot = layout->getChildByName(name)) spot->setOpacity(kEmpty);
    if (Node* flash = layout->getChildByName("jian")) flash->setVisible(false);
    // Each splash and bowl layer must start hidden: whisk looks for the first hidden splash, and
    // crackEgg takes a visible "jidan1" to mean that the first egg is in.
    for (const char* holder : {"zang", "wan"})
        if (Node* parent = layout->getChildByName(holder))
            for (const auto& child : parent->getChildren()) child->setVisible(false);

    TovoButtonLayer::getInstance()->onNextVisible(false);

    // The opening hint leads from the flour in the panel to the bowl, and is left out if a node on
    // the way is missing.
    Node* panelLayout = toolView_->getUINode();
    Node* tools = panelLayout ? panelLayout->getChildByName("tool") : nullptr;
    Node* group = tools ? tools->getChildByName("tool1") : nullptr;
    Node* flour = group ? group->getChildByName("mianfen") : nullptr;
    Node* bowl = layout->getChildByName("wan");
    if (flour && bowl) TovoEffectLayer::getInstance()->addMoveHead(flour, bowl);
}

// Node::onEnter is called directly, passing over TovoBaseView::onEnter. The callbacks capture this
// view, so onExit has to take the listener out again.
void MakeBatterView::onEnter() {
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener_,
                                                                                          kListenerPriority);
    Node::onEnter();
}

void MakeBatterView::onExit() {
    if (listener_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    listener_ = nullptr;
    Node::onExit();
}

// Returning false leaves the touch to the listeners asked later, the panel's among them. That is
// why only a placed spot claims it.
bool MakeBatterView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (getClickNode()) return false;  // a pour is still running
    Node* layout = getUINode();
    if (!layout) return false;
    for (const auto& child : layout->getChildren()) {
        // The opacity must be exactly 255, so a spot that pour has just set to 1 no longer
        // answers.
        if (!isSpot(child->getName()) || child->getOpacity() != kPlaced) continue;
        if (getIsClickNode(child, touch->getLocation())) {
            setClickNode(child);
            return true;
        }
    }
    return false;
}

// The sequences started here release the click node themselves when they end. Only the last branch
// starts none, so it has to release the node at once or the counter would stay locked.
void MakeBatterView::onTouchEnded(engine::Touch*, engine::Event*) {
    Node* spot = getClickNode();
    if (!spot) return;
    TovoEffectLayer::getInstance()->removeClickHead();
    const std::string& name = spot->getName();
    if (pouringOf(name)) pour(spot);
    else if (name == "jidan") crackEgg(spot);
    else if (name == "jiaoban") whisk(spot);
    else setClickNode(nullptr);
}

// whisk keeps the returned node because its looping animation has to be removed by hand; pour and
// crackEgg ignore it.
engine::RefPtr<Node> MakeBatterView::addAnimation(const char* file, bool loop) {
    auto animation = loadAnimation(file, ALIGN_NONE, SCALE_NONE, loop);
    if (Node* layout = getUINode()) layout->addChild(animation);
    return animation;
}

Node* MakeBatterView::bowlLayer(const std::string& name) {
    Node* layout = getUINode();
    Node* bowl = layout ? layout->getChildByName("wan") : nullptr;
    return bowl ? bowl->getChildByName(name) : nullptr;
}

// A placed spot comes before the next drag, since tapping it is what moves the step on. With
// several placed, the first in kSpots order is given.
TovoNextMove MakeBatterView::getNextMove() {
    Node* layout = getUINode();
    if (!layout || !toolView_) return {};
    for (const char* name : kSpots)
        if (Node* spot = layout->getChildByName(name); spot && spot->getOpacity() == kPlaced) return {spot};
    return toolView_->nextDrag();
}

// The spot must have a row in kPourings, which onTouchEnded has checked. The sound loop runs from
// 0.25 s to 1.25 s, and the step changes at 0.25 + 1.0 + 0.75 = 2.0 s, just as long as the layer's
// fade, so the next tool's turn comes when the layer is full. Change these times together.
void MakeBatterView::pour(Node* spot) {
    const Pouring* how = pouringOf(spot->getName());
    spot->setOpacity(kEmpty);
    addAnimation(how->animation, false);
    fadeIn(bowlLayer(how->spot), kEmpty, kLayerFadeSeconds);
    const std::string sound = how->loopSound;
    const MAKEBATTER_STEP next = how->next;
    spot->runAction(Sequence::create({
        DelayTime::create(0.25),
        CallFunc::create([sound] { TovoSoundManager::getInstance()->onPlayLoopEffect(sound); }),
        DelayTime::create(1.0),
        CallFunc::create([sound] { TovoSoundManager::getInstance()->onStopLoopEffect(sound); }),
        DelayTime::create(0.75),
        CallFunc::create([this, next] {
            toolView_->setCurrentStep(next);
            setClickNode(nullptr);
        }),
    }));
}

// Runs once for each egg. The first tap finds "jidan1" hidden and shows it after 0.5 s; at 0.75 s
// "jidan2" is still hidden, so the step stays on the eggs. The second tap finds "jidan1" visible,
// shows "jidan2", and at 0.75 s moves on to MAKEBATTER_SHUI.
void MakeBatterView::crackEgg(Node* egg) {
    egg->setVisible(false);
    TovoSoundManager::getInstance()->onPlayEffect("jidanpo.mp3");
    addAnimation("makebatter_jidan_animate.csb", false);
    egg->runAction(Sequence::create({
        DelayTime::create(0.5),
        CallFunc::create([this] {
            Node* first = bowlLayer("jidan1");
            const bool firstIn = first && first->isVisible();
            if (Node* layer = bowlLayer(firstIn ? "jidan2" : "jidan1")) layer->setVisible(true);
        }),
        DelayTime::create(0.25),
        CallFunc::create([this, egg] {
            // The spot is visible again but at opacity 1, which means empty, so the second egg can
            // be placed on it.
            egg->setVisible(true);
            egg->setOpacity(kEmpty);
            setClickNode(nullptr);
            Node* second = bowlLayer("jidan2");
            if (second && second->isVisible()) toolView_->setCurrentStep(MAKEBATTER_SHUI);
        }),
    }));
}

// One flash takes 0.3 + 0.2 = 0.5 s, so the four of kSplashes fill the 2.0 s until the closing
// callback, as does the fade of "mianhu". A change to one of these times or to the count needs the
// others changed too.
void MakeBatterView::whisk(Node* whiskSpot) {
    TovoSoundManager::getInstance()->onPlayLoopEffect(kWhiskLoop);
    whiskSpot->setVisible(false);
    // The closing callback holds this reference, so the node still exists when it is taken off the
    // layout.
    engine::RefPtr<Node> whisking = addAnimation("makebatter_jiaoban_animate.csb", true);

    Node* layout = getUINode();
    Node* flash = layout->getChildByName("jian");
    Node* splashes = layout->getChildByName("zang");
    if (flash) {
        flash->setVisible(true);
        flash->setOpacity(0);
        auto oneFlash = Sequence::create({
            DelayTime::create(0.3),
            FadeTo::create(0.2, kPlaced),
            CallFunc::create([flash, splashes] {
                flash->setOpacity(0);
                if (!splashes) return;
                // fadeIn makes the splash visible at once, so the next flash finds the one after
                // it: splashes come in child order, one per flash. When none is left hidden, a
                // flash adds nothing.
                for (const auto& splash : splashes->getChildren())
                    if (!splash->isVisible()) {
                        fadeIn(splash, kEmpty, 0.2);
                        break;
                    }
            }),
        });
        flash->runAction(engine::Repeat::create(oneFlash, kSplashes));
    }
    fadeIn(bowlLayer("mianhu"), 0, kLayerFadeSeconds);

    whiskSpot->runAction(Sequence::create({
        DelayTime::create(2.0),
        CallFunc::create([this, whiskSpot, whisking] {
            TovoSoundManager::getInstance()->onStopLoopEffect(kWhiskLoop);
            whisking->removeFromParent();
            whiskSpot->setVisible(true);
            whiskSpot->setOpacity(kEmpty);
            toolView_->setCurrentStep(MAKEBATTER_MAOJIN);
            setClickNode(nullptr);
        }),
    }));
}

namespace {
// A pour or a whisk cut short by leaving the screen would leave its loop listed; a later
// stop of that name would then end the stale loop and leave the new one running.
void stopStepLoops(Node*) {
    // One name may be listed more than once, so stopAll repeats until none is left. It counts on
    // `listed` showing the current list and on each stop taking an entry off it. "daodongxi.mp3"
    // stands in two rows of kPourings; its second turn finds nothing to do.
    TovoSoundManager* sound = TovoSoundManager::getInstance();
    auto stopAll = [sound](const std::string& loop) {
        const auto& listed = sound->getLoopEffects();
        while (std::any_of(listed.begin(), listed.end(), [&](const LOOPEFFECT& l) { return l.fileName == loop; }))
            sound->onStopLoopEffect(loop);
    };
    for (const Pouring& p : kPourings) stopAll(p.loopSound);
    stopAll(kWhiskLoop);
}
}  // namespace

// The names under layoutNodes are grouped by layout and parent path, so a node renamed in a layout
// has to be renamed here as well as where it is looked up. stopStepLoops is handed over as
// onLeave, because the callbacks that normally stop the loops may not get to run.
TovoScreen MakeBatterView::screen() {
    std::vector<std::string> counterNodes(std::begin(kSpots), std::end(kSpots));
    counterNodes.insert(counterNodes.end(), {"jidan_animate", "wan", "jian", "zang"});
    std::vector<std::string> shadowed(std::begin(MakeBatterToolView::kTools), std::end(MakeBatterToolView::kTools));
    shadowed.push_back("yingzi");
    return {.scene = SCENE_BATTER,
            .name = "batter",
            .makeView = &tovoMakeView<MakeBatterView>,
            .banner = true,
            .interstitial = true,
            .step = true,
            .onLeave = &stopStepLoops,
            .shots = {{"batter-start"}, {"batter-pour"}, {"batter-splashes"}, {"batter-cheer"}},
            .layoutNodes = {{kLayout, "", counterNodes},
                            {kLayout, "wan", {std::begin(kBowlLayers), std::end(kBowlLayers)}},
                            {MakeBatterToolView::kLayout, "", {"tool"}},
                            {MakeBatterToolView::kLayout, "tool", {"tool1"}},
                            {MakeBatterToolView::kLayout, "tool/tool1", {"mianfen"}},
                            {MakeBatterToolView::kLayout, "tool/*", shadowed},
                            {"makebatter_bg.csb", "", {}}},
            .pictures = {"head2.png", "xiaoxing_star.png"}};
}
