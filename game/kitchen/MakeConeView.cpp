/*
 * Runs the cone step from the closed oven to the sleeved cone. Opening the oven calls onAgain,
 * which brings in the ladle; it scoops batter, pours it, and closing the oven starts the timer in
 * proView_. A tap or the timer then calls onKaoXiangOpen, which judges the wafer: the failure card
 * leads back to onAgain, the shape chooser on to onSelectCone, the drag to the holder and
 * onSelectCarton. Progress is kept in which nodes are visible and in proView_, which is set only
 * during baking, so touches and hints read these.
 */
#include "game/kitchen/MakeConeView.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeConeFailView.h"
#include "game/kitchen/MakeConeProView.h"
#include "game/kitchen/MakeConeSelectViews.h"
#include "game/kitchen/StepEndView.h"

using engine::Node;
using engine::Touch;
using engine::Vec2;

namespace {
constexpr std::uint8_t kHiddenTarget = 1;  // drawn invisibly, still touchable
constexpr std::uint8_t kShown = 255;
constexpr double kSpoonBackSeconds = 0.75;
constexpr double kSpoonSlideSeconds = 0.3;
constexpr double kBatterGrowSeconds = 1.0;
constexpr double kCheerDelaySeconds = 1.0;

TovoSoundManager* sound() { return TovoSoundManager::getInstance(); }
TovoEffectLayer* effects() { return TovoEffectLayer::getInstance(); }

// A null node and one that is not a sprite both give null from the cast and are left alone.
void showPicture(Node* node, const std::string& picture) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(picture);
}
void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

// Shapes 1 and 4 share one family of sleeves and the other shapes use the second. Shape 4 with
// sleeve 2 becomes "3/1/baozhuang1_2.png".
const char* MakeConeView::sleevePrefix(int shape) {
    return shape == 1 || shape == 4 ? "3/1/baozhuang1_" : "3/1/baozhuang2_";
}

// Must group the shapes just as sleevePrefix does, or the chooser would show a different sleeve
// from the one put on the cone.
const char* MakeConeView::sleeveIconPrefix(int shape) {
    return shape == 1 || shape == 4 ? "3/1/baozhuang1_ui" : "3/1/baozhuang2_ui";
}

// Gives null when the layout or the child is missing; callers pass that on to showNode or test it.
Node* MakeConeView::part(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

// The parent matters because names repeat: "shaozi" is the ladle, but inside "kaoxiangkai" it is
// the spot to pour on; "tiantong" is the holder, the cone's place in it and the rolled cone in the
// oven; "mianhu" is found in the ladle, the bowl and the oven.
Node* MakeConeView::part(const char* parent, const char* name) {
    Node* p = part(parent);
    return p ? p->getChildByName(name) : nullptr;
}

void MakeConeView::onRun() {
    auto background = loadLayout("makecone_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    TovoButtonLayer::getInstance()->onNextVisible(false);

    showNode(part("kaoxiangkai"), false);
    // The cone's place and the sleeve are made faint, not hidden, since the place has to be hit by
    // the drop test before it is shown.
    for (const char* piece : {"tiantong", "carton"})
        if (Node* n = part("tiantong", piece)) n->setOpacity(kHiddenTarget);
    showNode(part("shaozi"), false);
    showNode(part("kaoxiangguanbtn"), false);

    // Read before anything moves the ladle; onAgain slides it back to this position each time.
    if (Node* spoon = part("shaozi")) spoonHome_ = spoon->getPosition();
    effects()->addClickHead(part("kaoxiangkaibtn"), HEAD_CENTER);
}

bool MakeConeView::onTouchBegan(Touch* touch, engine::Event*) {
    struct Candidate {
        Node* node;
        const char* sound;
    };
    // The first hit wins, so where two of these overlap, the earlier one takes the touch.
    const Candidate candidates[] = {
        {part("kaoxiangkaibtn"), "click_btn.mp3"},
        {part("shaozi"), nullptr},
        {part("kaoxiangguanbtn"), "click_btn.mp3"},
        {part("kaoxiangkai", "tiantong"), "tuozhuai_start.mp3"},
    };
    for (const Candidate& c : candidates) {
        if (!getIsClickNode(c.node, touch->getLocation())) continue;
        setClickNode(c.node);
        if (c.sound) sound()->onPlayEffect(c.sound);
        return true;
    }
    return false;
}

void MakeConeView::followFinger(Node* node, Touch* touch) {
    // The touch is in screen space and a node's position in its parent's, which is scaled and
    // offset, so it has to be converted.
    if (Node* parent = node->getParent()) node->setPosition(parent->convertToNodeSpace(touch->getLocation()));
}

void MakeConeView::onTouchMoved(Touch* touch, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    Node* target = nullptr;
    // The ladle is tested against the bowl on each move, so it scoops in passing, without being
    // let go.
    if (clicked == part("shaozi")) {
        followFinger(clicked, touch);
        scoopIfOverBowl(touch);
        target = part("kaoxiangkai", "shaozi");
    } else if (clicked == part("kaoxiangkai", "tiantong")) {
        followFinger(clicked, touch);
        target = part("tiantong", "tiantong");
    }
    // Moves arrive many times in a drag; the outline is shown again only when its target changes.
    if (target && outline_.getTarget() != target) outline_.show(target);
}

// The spoon's bowl is its lower-left corner: the spoon scoops when that corner, half a
// spoon down and left of the finger, is over the batter bowl.
void MakeConeView::scoopIfOverBowl(Touch* touch) {
    Node* spoon = part("shaozi");
    Node* batter = part("shaozi", "mianhu");
    // Visible batter in the ladle means it is full, so one filling scoops once however long the
    // finger stays over the bowl.
    if (!batter || batter->isVisible()) return;
    Node* layout = getUINode();
    const engine::Size size = spoon->getContentSize();
    // The ladle's size is in layout units and the touch on the screen, hence the scale. A ladle of
    // 200 by 100 at scale 0.5 gives {50, 25}, so a finger at (400, 300) tests the point (350,
    // 275).
    const Vec2 half{size.width * layout->getScaleX() / 2, size.height * layout->getScaleY() / 2};
    if (!getIsClickNode(part("wan"), touch->getLocation() - half)) return;

    sound()->onPlayEffect("yaozhi.mp3");
    batter->setVisible(true);
    effects()->removeMoveHead();
    // The ladle is hidden while the scoop animation plays in its stead, and returns after 0.75 s
    // at kSpoonAfterScoop.
    spoon->setVisible(false);
    layout->addChild(loadAnimation("makecone_shaozi_animate.csb", ALIGN_NONE,
                                                                SCALE_NONE, false));
    // Runs on the ladle itself, so that pour and onAgain can cancel the return with
    // stopAllActions.
    spoon->runAction(engine::Sequence::create({
        engine::DelayTime::create(kSpoonBackSeconds),
        engine::CallFunc::create([this, spoon] {
            spoon->setVisible(true);
            effects()->addClickHead(part("kaoxiangkai", "shaozi"), HEAD_CENTER);
            spoon->setPosition(kSpoonAfterScoop);
        }),
    }));
}

// The batter grows from nothing for 1 s. Only then does the pouring sound stop and the close
// button appear, so the oven cannot be closed on half-spread batter.
void MakeConeView::pour() {
    effects()->removeClickHead();
    sound()->onPlayLoopEffect("daoyeti.mp3");
    Node* spoon = part("shaozi");
    // A ladle carried to the oven before its scoop is over must not come back full later.
    spoon->stopAllActions();
    spoon->setVisible(false);
    getUINode()->addChild(loadAnimation("makecone_daomianhu_animate.csb", ALIGN_NONE,
                                                                     SCALE_NONE, false));
    Node* batter = part("kaoxiangkai", "mianhu");
    if (!batter) return;
    batter->setVisible(true);
    batter->setScale(0);
    batter->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kBatterGrowSeconds, 1.0f),
        engine::CallFunc::create([this] {
            sound()->onStopLoopEffect("daoyeti.mp3");
            Node* close = part("kaoxiangguanbtn");
            showNode(close, true);
            effects()->addClickHead(close, HEAD_CENTER);
        }),
    }));
}

void MakeConeView::onTouchEnded(Touch* touch, engine::Event*) {
    // Comes before any return, so the outline goes however the drag ends.
    outline_.hide();
    Node* clicked = getClickNode();
    if (!clicked) return;
    const Vec2 at = touch->getLocation();
    if (clicked == part("kaoxiangkaibtn")) {
        effects()->removeClickHead();
        clicked->setVisible(false);
        // One button serves two cases: with a timer running, the tap ends the baking and the wafer
        // is judged; without one, the oven is being opened to be filled.
        if (proView_) {
            onKaoXiangOpen();
        } else {
            onAgain();
        }
    } else if (clicked == part("shaozi")) {
        // A ladle let go elsewhere stays where it is and can be picked up again from there.
        if (getIsClickNode(part("kaoxiangkai", "shaozi"), at)) pour();
    } else if (clicked == part("kaoxiangguanbtn")) {
        effects()->removeClickHead();
        // Baking starts here: proView_ is set, and with it the reappearing open button now means
        // judging the wafer.
        addPro();
        showNode(part("kaoxiang"), true);
        showNode(part("kaoxiangkai"), false);
        showNode(part("kaoxiangkaibtn"), true);
        showNode(part("kaoxiangguanbtn"), false);
    } else if (clicked == part("kaoxiangkai", "tiantong")) {
        Node* place = part("tiantong", "tiantong");
        if (!getIsClickNode(place, at)) return;
        sound()->onPlayEffect("tuozhuai_success.mp3");
        effects()->removeMoveHead();
        clicked->setVisible(false);
        // onSelectCone has already given this place the chosen picture, so raising its opacity is
        // enough to show the cone standing there while the dragged one disappears.
        place->setOpacity(kShown);
        TovoEffectManager::getInstance()->playBigToSmall(place, nullptr);
        addChild(TovoBaseView::create<MakeConeSeleceCartonView>());
    }
}

// Sets the oven up for a fresh filling, both at its first opening and after a failed wafer.
void MakeConeView::onAgain() {
    showNode(part("kaoxiang"), false);
    Node* oven = part("kaoxiangkai");
    showNode(oven, true);
    if (oven) {
        // Whatever the last try left in the oven is hidden. Only the pour spot stays, faint but
        // able to take the drop.
        for (const auto& child : oven->getChildren()) {
            const bool pourSpot = child->getName() == "shaozi";
            child->setVisible(pourSpot);
            if (pourSpot) child->setOpacity(kHiddenTarget);
        }
    }
    // An empty ladle is what lets scoopIfOverBowl work again.
    showNode(part("shaozi", "mianhu"), false);
    Node* spoon = part("shaozi");
    if (!spoon) return;
    spoon->stopAllActions();  // nor may a scoop's late return pull the ladle out of its slide
    spoon->setVisible(true);
    // The slide starts half a ladle past the design width, at the ladle's present height, and ends
    // at spoonHome_. EaseBackOut carries it slightly beyond before it settles, and the hint is
    // added only after that.
    spoon->setPosition(kTovoDesignSize.width + spoon->getContentSize().width / 2, spoon->getPositionY());
    spoon->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::MoveTo::create(kSpoonSlideSeconds, spoonHome_)),
        engine::CallFunc::create([this, spoon] { effects()->addMoveHead(spoon, part("wan", "mianhu")); }),
    }));
}

void MakeConeView::addPro() {
    // Clearing first keeps it to one timer, one ticking loop and one puff per vent, even if called
    // twice.
    removePro();
    sound()->onPlayLoopEffect("shizhong.mp3");
    proView_ = TovoBaseView::create<MakeConeProView>();
    addChild(proView_);
    if (Node* steam = part("zhengqi")) {
        for (const auto& vent : steam->getChildren()) {
            auto puff = engine::ParticleSystem::create("reqi.plist");
            puff->setPosition(0, 0);
            vent->addChild(puff);
        }
    }
}

// Also called with nothing baking, by addPro, hence the test of proView_. The vents are emptied of
// all children, so nothing lasting should be attached to them.
void MakeConeView::removePro() {
    sound()->onStopLoopEffect("shizhong.mp3");
    if (proView_) {
        proView_->removeFromParent();
        proView_.reset();
    }
    if (Node* steam = part("zhengqi"))
        for (const auto& vent : steam->getChildren()) vent->removeAllChildren();
}

void MakeConeView::onKaoXiangOpen() {
    effects()->removeClickHead();
    // Opened by itself as by a tap: the open button goes, so that it cannot empty the oven
    // while it is being filled again; closing the oven brings it back.
    showNode(part("kaoxiangkaibtn"), false);
    showNode(part("kaoxiang"), false);
    showNode(part("kaoxiangkai"), true);
    if (proView_) {
        showNode(part("kaoxiangkai", "mianhu"), false);
        // Has to be read before removePro below lets the timer go. Opened after 2 s, the oven
        // shows the raw batter and the failure card; after 5 s, the wafer and the shape chooser;
        // after 6 s or by itself, the burnt wafer and the failure card.
        const int state = proView_->getBakeState();
        if (state == MakeConeProView::BAKE_RAW) {
            showNode(part("kaoxiangkai", "bing"), false);
            showNode(part("kaoxiangkai", "binghu"), false);
            showNode(part("kaoxiangkai", "mianhu"), true);
            addChild(TovoBaseView::create<MakeConeFailView>());
        } else if (state == MakeConeProView::BAKE_DONE) {
            showNode(part("kaoxiangkai", "bing"), true);
            addChild(TovoBaseView::create<MakeConeSeleceConeView>());
        } else {
            showNode(part("kaoxiangkai", "binghu"), true);
            addChild(TovoBaseView::create<MakeConeFailView>());
        }
    }
    // Comes last because the timer may be the caller and its state is needed above. With proView_
    // empty, getNextMove stops waiting for the baking.
    removePro();
}

// The tests run in order and the first that fits is the answer. Cards come first because they lie
// over the scene and have to be dealt with before it. The timer is also among the children but
// matches neither test, so the loop passes over it.
TovoNextMove MakeConeView::getNextMove() {
    for (const auto& child : getChildren()) {
        auto* card = dynamic_cast<TovoBaseView*>(child.get());
        Node* layout = card ? card->getUINode() : nullptr;
        if (!layout) continue;
        if (dynamic_cast<MakeConeFailView*>(card)) return {layout->getChildByName("again")};
        if (dynamic_cast<MakeConeSeleceConeView*>(card) || dynamic_cast<MakeConeSeleceCartonView*>(card))
            return {layout->getChildByName("yes")};
    }
    Node* openButton = part("kaoxiangkaibtn");
    // While baking, the one useful move is to open at golden; raw or burnt, no move is offered.
    if (proView_) return proView_->getBakeState() == MakeConeProView::BAKE_DONE ? TovoNextMove{openButton} : TovoNextMove{};
    Node* rolled = part("kaoxiangkai", "tiantong");
    if (rolled && rolled->isVisible()) return {rolled, part("tiantong", "tiantong")};
    Node* close = part("kaoxiangguanbtn");
    // Asked before the ladle, because the pour spot is still visible after a pour and would
    // otherwise send the ladle out again.
    if (close && close->isVisible()) return {close};
    Node* oven = part("kaoxiangkai");
    Node* pourSpot = part("kaoxiangkai", "shaozi");
    Node* spoon = part("shaozi");
    if (oven && oven->isVisible() && pourSpot && pourSpot->isVisible() && spoon) {
        Node* full = part("shaozi", "mianhu");
        // A full ladle goes to the pour spot, an empty one to the batter bowl.
        return {spoon, full && full->isVisible() ? pourSpot : part("wan", "mianhu")};
    }
    if (openButton && openButton->isVisible()) return {openButton};
    return {};
}

// The picture goes on both the cone in the oven and its still faint place in the holder, so that
// the two match when the drop swaps them. Shape 3 gives "3/1/dantong3.png".
void MakeConeView::onSelectCone() {
    showNode(part("kaoxiangkai", "bing"), false);
    const std::string picture = "3/1/dantong" + std::to_string(TovoData::getInstance()->getDanTongNum()) + ".png";
    Node* cone = part("kaoxiangkai", "tiantong");
    Node* place = part("tiantong", "tiantong");
    showNode(cone, true);
    showPicture(cone, picture);
    showPicture(place, picture);
    effects()->addParticle("wanchengshanguang.plist", cone);
    sound()->onPlayEffect("lingling.mp3");
    effects()->addMoveHead(cone, place);
}

void MakeConeView::onSelectCarton() {
    TovoData* data = TovoData::getInstance();
    // The shape picks the family and the recorded sleeve the number: shape 1 with sleeve 2 gives
    // "3/1/baozhuang1_2.png", shape 2 with the same sleeve "3/1/baozhuang2_2.png".
    const std::string picture =
        sleevePrefix(data->getDanTongNum()) + std::to_string(data->getDanTongZhiNum()) + ".png";
    Node* sleeve = part("tiantong", "carton");
    if (sleeve) {
        sleeve->setOpacity(kShown);
        showPicture(sleeve, picture);
    }
    effects()->addParticle("sanhua.plist", sleeve);
    sound()->onPlayEffect("lingling.mp3");
    // The finished cone is seen for a second before the closing view covers it. The next button,
    // hidden since onRun, comes back only with that view.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kCheerDelaySeconds),
        engine::CallFunc::create([this] {
            addChild(TovoBaseView::create<StepEndView>());
            TovoButtonLayer::getInstance()->onNextVisible(true);
        }),
    }));
}

// A picture family is a prefix with its first and last number, for names put together at run time:
// {"3/zhuangtai", 1, 3} covers the three faces of MakeConeProView. A new shape or sleeve has to
// fit within kShapes or kSleeves to be covered here.
TovoScreen MakeConeView::screen() {
    return {.scene = SCENE_CONE,
            .name = "cone",
            .makeView = &tovoMakeView<MakeConeView>,
            .banner = true,
            .step = true,
            .shots = {{"cone-start"}, {"cone-baking"}, {"cone-shapes"}},
            .layoutNodes =
                {
                    {kLayout, "",
                     {"kaoxiang", "kaoxiangkai", "kaoxiangkaibtn", "kaoxiangguanbtn", "shaozi", "wan", "tiantong",
                      "zhengqi"}},
                    {kLayout, "kaoxiangkai", {"shaozi", "mianhu", "bing", "binghu", "tiantong"}},
                    {kLayout, "shaozi", {"mianhu"}},
                    {kLayout, "wan", {"mianhu"}},
                    {kLayout, "tiantong", {"tiantong", "carton"}},
                    {MakeConeProView::kLayout, "", {"pro"}},
                    {MakeConeSeleceConeView::kLayout, "", {"cone", "yes"}},
                    {MakeConeSeleceCartonView::kLayout, "", {"carton", "yes"}},
                    {MakeConeFailView::kLayout, "", {"again"}},
                    {"makecone_bg.csb", "", {}},
                },
            .pictureFamilies = {{"3/zhuangtai", 1, 3},
                                {"3/1/dantong", 1, kShapes},
                                {"3/1/baozhuang1_", 1, kSleeves},
                                {"3/1/baozhuang2_", 1, kSleeves},
                                {"3/1/baozhuang1_ui", 1, kSleeves},
                                {"3/1/baozhuang2_ui", 1, kSleeves}},
            .pictures = {"head3.png", "head4.png"}};
}
