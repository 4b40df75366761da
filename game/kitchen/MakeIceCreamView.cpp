/*
 * Runs the soft-serve scene by choosing which of three node trees shows: its own serving layout,
 * the mix view or the fruit view. onRun builds all three, and the stage methods then swap them by
 * visibility. On the serving layout a touch first claims a node, a move drags it if it is the cone
 * button, and the release does the work. Each serving step opens the next through node opacity:
 * the placed cone lets the flavour node answer, and the tapped flavour node lets the lever answer.
 * getNextMove reads the same visibility and opacity, so a change to either alters both what can be
 * touched and what is hinted.
 */
#include "game/kitchen/MakeIceCreamView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeIceCreamSelectNaiYouView.h"
#include "game/kitchen/StepEndView.h"

using engine::Node;

namespace {
// Progress is kept in the opacity of the serving nodes: 1 a touchable place that is not
// there yet, 254 done, 255 placed or not yet used.
constexpr std::uint8_t kAbsent = 1;
// One below full opacity: on screen it can hardly be told from 255, yet the comparisons with
// kReady fail, so a used node stops answering without looking different.
constexpr std::uint8_t kDone = 254;
constexpr std::uint8_t kReady = 255;
// The popup is drawn above the sub-views and everything else of the scene.
constexpr int kPopupZOrder = 10;

// A null node or one that is not a sprite is left alone, since the cast gives null for both;
// callers can therefore pass a layoutChild result unchecked.
void setPicture(Node* node, const std::string& picture) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(picture);
}
}  // namespace

// Looks the node up afresh on every call and gives null when the layout or the name is absent,
// which is why callers test the result.
Node* MakeIceCreamView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

void MakeIceCreamView::onRun() {
    auto background = loadLayout("makeicecream_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);

    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    // Both sub-views are created here, hidden, because the stage methods and getNextMove use the
    // two pointers without a null test; onRun has to come before any of them.
    fuShiView_ = TovoBaseView::create<MakeIceCreamFuShiView>();
    addChild(fuShiView_);
    fuShiView_->setVisible(false);

    shuiGuoView_ = TovoBaseView::create<MakeIceCreamShuiGuoView>();
    addChild(shuiGuoView_);
    shuiGuoView_->setVisible(false);

    TovoButtonLayer::getInstance()->onNextVisible(false);

    // The cone's place stays at opacity 1 until placeCone raises it to 255, and the cream inside
    // it is hidden separately until pullLever shows it.
    if (Node* cone = layoutChild("dantong")) {
        cone->setOpacity(kAbsent);
        if (Node* cream = cone->getChildByName("naiyou")) cream->setVisible(false);
    }
    // The cone only comes out when the machine is ready to fill it: dragged earlier it
    // would let the lever run an empty machine and leave the serving hint on nothing.
    if (Node* coneButton = layoutChild("dantongbtn")) coneButton->setVisible(false);

    TovoEffectLayer::getInstance()->addClickHead(layoutChild("kaikou"), HEAD_CENTER);
}

// Picks at most one node per touch and returns true only if one was claimed. The old click node is
// cleared first, so a touch that hits nothing leaves none behind for the move and end handlers.
bool MakeIceCreamView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    Node* lid = layoutChild("kaikou");
    Node* coneButton = layoutChild("dantongbtn");
    Node* cone = layoutChild("dantong");
    Node* flavour = layoutChild("naiyou");
    Node* lever = layoutChild("kaiguan");
    const bool conePlaced = cone && cone->getOpacity() == kReady;

    // Remembers the node for onTouchMoved and onTouchEnded, plays its sound and returns true, so a
    // branch can claim and leave in one statement.
    auto claim = [this](Node* node, const char* sound) {
        setClickNode(node);
        TovoSoundManager::getInstance()->onPlayEffect(sound);
        return true;
    };
    if (getIsClickNode(lid, at)) return claim(lid, "click_btn.mp3");
    if (getIsClickNode(coneButton, at)) return claim(coneButton, "tuozhuai_start.mp3");
    // The flavour node answers only after the cone is placed and while it is still at 255; the
    // release lowers it to 254, so the popup opens once.
    if (conePlaced && flavour && flavour->getOpacity() == kReady && getIsClickNode(flavour, at))
        return claim(flavour, "click_btn.mp3");
    // The lever waits for the flavour node to have left 255 and must itself still be at 255, which
    // pullLever ends; that order keeps the cone, flavour and lever in sequence.
    if (conePlaced && flavour && flavour->getOpacity() != kReady && lever && lever->getOpacity() == kReady &&
        getIsClickNode(lever, at))
        return claim(lever, "click_btn.mp3");
    return false;
}

// Only the cone button follows the finger. Positions are relative to the parent, so the touch
// location is converted into the parent's space before it is set.
void MakeIceCreamView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked || clicked->getName() != "dantongbtn" || !clicked->getParent()) return;
    clicked->setPosition(clicked->getParent()->convertToNodeSpace(touch->getLocation()));
    // Moves arrive many times in one drag, so the outline is started only when it is not already
    // on this target.
    if (Node* place = layoutChild("dantong"); place && outline_.getTarget() != place) outline_.show(place);
}

// Finishes whatever onTouchBegan claimed. The outline goes first, before the early return, and the
// click node is cleared before the work starts, so the local pointer is the one used from there
// on.
void MakeIceCreamView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    outline_.hide();
    Node* clicked = getClickNode();
    if (!clicked) return;
    setClickNode(nullptr);
    const std::string& name = clicked->getName();
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    if (name == "kaikou") {
        clicked->setVisible(false);
        effects->removeClickHead();
        addFuShi();
    } else if (name == "dantongbtn") {
        effects->removeMoveHead();
        // The release point is tested against dantong_big, not against the outlined dantong node;
        // only a hit there places the cone.
        if (getIsClickNode(layoutChild("dantong_big"), touch->getLocation())) placeCone();
    } else if (name == "naiyou") {
        // Marked as used before the popup is added, so the same node cannot be claimed again while
        // the popup is open.
        clicked->setOpacity(kDone);
        effects->removeClickHead();
        addChild(TovoBaseView::create<MakeIceCreamSelectNaiYouView>(), kPopupZOrder);
    } else if (name == "kaiguan") {
        pullLever(clicked);
    }
}

// Swaps the dragged button for the cone in the layout. Opacity 255 is what onTouchBegan and
// getNextMove read as placed, and the picture follows the recorded cone number: 2 gives
// "4/1/tong2.png".
void MakeIceCreamView::placeCone() {
    TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_success.mp3");
    // getNextMove suggests the cone for as long as this button is visible, so hiding it is also
    // what lets the hints move on to the flavour.
    if (Node* coneButton = layoutChild("dantongbtn")) coneButton->setVisible(false);
    Node* cone = layoutChild("dantong");
    if (!cone) return;
    cone->setOpacity(kReady);
    cone->setVisible(true);
    setPicture(cone, "4/1/tong" + std::to_string(TovoData::getInstance()->getDanTongNum()) + ".png");
    TovoEffectLayer::getInstance()->addClickHead(layoutChild("naiyou"), HEAD_CENTER);
}

// Starts three timelines at once: the lever turns and returns in 0.3 + 0.5 + 0.3 = 1.1 s, the
// cream waits 0.3 s and grows for 0.5 s, ending at 0.8 s, and the step closes at 2.0 s, after
// both.
void MakeIceCreamView::pullLever(Node* lever) {
    using namespace engine;
    TovoSoundManager::getInstance()->onPlayEffect("jibingjilin.mp3");
    // Set before any animation starts, so a second touch during the pour is refused and the ending
    // below is queued only once.
    lever->setOpacity(kDone);
    TovoEffectLayer::getInstance()->removeClickHead();
    lever->runAction(
        Sequence::create({RotateTo::create(0.3, 30), DelayTime::create(0.5), RotateTo::create(0.3, 0)}));

    Node* cone = layoutChild("dantong");
    Node* cream = cone ? cone->getChildByName("naiyou") : nullptr;
    if (cream) {
        TovoData* data = TovoData::getInstance();
        cream->setVisible(true);
        // The name joins both recorded numbers: flavour 3 with fruit 2 gives "4/1/3_2.png".
        setPicture(cream, "4/1/" + std::to_string(data->getNaiYouNum()) + "_" + std::to_string(data->getShuiGuoNum()) +
                              ".png");
        // The layout's position has to be read before the start height overwrites it, as MoveTo
        // brings the cream back to this point. Only the height differs, so it rises straight up.
        const Vec2 rest = cream->getPosition();
        cream->setPositionY(kCreamStartY);
        cream->setScale(0);
        // Held by a counted reference that the callback copies, so the node still exists when the
        // vapour is added 0.3 s later.
        RefPtr<Node> vapourAt = layoutChild("par");
        cream->runAction(Sequence::create({
            DelayTime::create(0.3),
            CallFunc::create([vapourAt] { TovoEffectLayer::getInstance()->addParticle("lengqi.plist", vapourAt.get()); }),
            Spawn::create({ScaleTo::create(0.5, 1.0f), MoveTo::create(0.5, rest)}),
        }));
    }
    runAction(Sequence::create({
        DelayTime::create(2.0),
        CallFunc::create([this] {
            TovoButtonLayer::getInstance()->onNextVisible(true);
            addChild(TovoBaseView::create<StepEndView>());
        }),
    }));
}

// The step after the lid: hides the serving layout, shows the mix view and points the hint from
// the "shui" tool to its place, which is null if that view has no layout.
void MakeIceCreamView::addFuShi() {
    if (Node* layout = getUINode()) layout->setVisible(false);
    shuiGuoView_->setVisible(false);
    fuShiView_->setVisible(true);
    Node* waterPlace = fuShiView_->getUINode() ? fuShiView_->getUINode()->getChildByName("shui") : nullptr;
    TovoEffectLayer::getInstance()->addMoveHead(fuShiView_->getToolView()->toolNamed("shui"), waterPlace);
}

// Like the other stage methods it must leave a single tree showing: getNextMove asks the mix view
// first, so a mix view left visible would answer in place of the board.
void MakeIceCreamView::addShuiGuo() {
    if (Node* layout = getUINode()) layout->setVisible(false);
    shuiGuoView_->setVisible(true);
    fuShiView_->setVisible(false);
}

// Does not touch the serving layout, so it relies on addFuShi or addShuiGuo having hidden it. The
// mix view is made visible before it is told to drop the slices.
void MakeIceCreamView::addShuiGuoEnd() {
    shuiGuoView_->setVisible(false);
    fuShiView_->setVisible(true);
    fuShiView_->addShuiGuo();
}

// Brings the serving layout back with the lid still hidden, and shows the cone button for the
// first time, with the picture of the recorded cone: 3 gives "3/1/dantong_ui3.png".
void MakeIceCreamView::addZhengShi() {
    if (Node* layout = getUINode()) layout->setVisible(true);
    shuiGuoView_->setVisible(false);
    fuShiView_->setVisible(false);
    Node* coneButton = layoutChild("dantongbtn");
    if (coneButton) {
        coneButton->setVisible(true);
        setPicture(coneButton, "3/1/dantong_ui" + std::to_string(TovoData::getInstance()->getDanTongNum()) + ".png");
    }
    TovoEffectLayer::getInstance()->addMoveHead(coneButton, layoutChild("dantong"));
}

// Reads the flavour from TovoData, so the choice must be recorded there before this is called.
void MakeIceCreamView::addNaiYouIcon() {
    setPicture(layoutChild("naiyou"), "4/1/naiyouji_ui" + std::to_string(TovoData::getInstance()->getNaiYouNum()) + ".png");
    TovoEffectLayer::getInstance()->addClickHead(layoutChild("kaiguan"), HEAD_CENTER);
}

// The order of the tests is the order of play, and the first unfinished step wins. An empty move
// means nothing is left to do, as after the lever is pulled.
TovoNextMove MakeIceCreamView::getNextMove() {
    if (fuShiView_->isVisible()) return fuShiView_->getNextMove();
    if (shuiGuoView_->isVisible()) return shuiGuoView_->getNextMove();
    Node* lid = layoutChild("kaikou");
    if (lid && lid->isVisible()) return {lid};
    // No pointer to the popup is kept, so it is searched for among the children. It has to come
    // before the lever test, because the flavour node already reads 254 while the popup is open.
    for (const auto& child : getChildren())
        if (auto* popup = dynamic_cast<MakeIceCreamSelectNaiYouView*>(child.get()))
            return {popup->getUINode() ? popup->getUINode()->getChildByName("yes") : nullptr};
    Node* coneButton = layoutChild("dantongbtn");
    if (coneButton && coneButton->isVisible()) return {coneButton, layoutChild("dantong")};
    Node* cone = layoutChild("dantong");
    Node* flavour = layoutChild("naiyou");
    Node* lever = layoutChild("kaiguan");
    if (!cone || cone->getOpacity() != kReady || !flavour || !lever) return {};
    if (flavour->getOpacity() == kReady) return {flavour};
    if (lever->getOpacity() == kReady) return {lever};
    return {};
}

// Describes the scene for the screen table: the nodes looked up by name in each layout and the
// pictures whose names are built at run time. A node or picture name changed above has to be
// changed here too.
TovoScreen MakeIceCreamView::screen() {
    const std::vector<std::string> fruits(std::begin(MakeIceCreamShuiGuoView::kFruits),
                                          std::end(MakeIceCreamShuiGuoView::kFruits));
    const std::vector<std::string> fruitParts(std::begin(MakeIceCreamShuiGuoView::kFruitParts),
                                              std::end(MakeIceCreamShuiGuoView::kFruitParts));
    const std::vector<std::string> ingredients(std::begin(MakeIceCreamFuShiView::kIngredients),
                                               std::end(MakeIceCreamFuShiView::kIngredients));
    std::vector<std::string> fruitViewNodes = fruits;
    fruitViewNodes.push_back("anban");
    std::vector<std::string> fruitTools = fruits;
    fruitTools.push_back("dao");
    std::vector<std::string> mixViewNodes = ingredients;
    mixViewNodes.insert(mixViewNodes.end(), {"kou", "shuiguo"});
    std::vector<std::string> mixTools = ingredients;
    mixTools.insert(mixTools.end(), {"shuiguopan", "back"});

    std::vector<TovoLayoutNodes> layoutNodes = {
        {kLayout, "", {"kaikou", "dantongbtn", "dantong_big", "dantong", "naiyou", "kaiguan", "par"}},
        {kLayout, "dantong", {"naiyou"}},
        {MakeIceCreamSelectNaiYouView::kLayout, "", {"naiyou", "yes"}},
        {MakeIceCreamFuShiView::kLayout, "", mixViewNodes},
        {MakeIceCreamFuShiView::kLayout, "kou", ingredients},
        {MakeIceCreamFuShiToolView::kLayout, "tool/tool1", mixTools},
        {"makeicecream_fushi_yan_animate.csb", "", {"yan"}},
        {MakeIceCreamShuiGuoView::kLayout, "", fruitViewNodes},
        {MakeIceCreamShuiGuoToolView::kLayout, "tool/tool1", fruitTools},
        {"makeicecream_bg.csb", "", {}},
    };
    // Every fruit node holds the same parts, so each gets its own entry with the fruit as the
    // parent.
    for (const std::string& fruit : fruits) layoutNodes.push_back({MakeIceCreamShuiGuoView::kLayout, fruit, fruitParts});

    // The cones come from the cone step; flavours from the popup; fruits from the board.
    constexpr int kCones = 4;
    std::vector<TovoPictureFamily> families = {{"3/1/dantong_ui", 1, kCones}, {"4/1/tong", 1, kCones}, {"4/1/naiyouji_ui", 1, kFlavours}};
    // One family per flavour, each running over all the fruits: flavour 1 covers "4/1/1_1" up to
    // "4/1/1_" with kFruits, the same names pullLever puts together.
    for (int flavour = 1; flavour <= kFlavours; ++flavour)
        families.push_back({"4/1/" + std::to_string(flavour) + "_", 1, kFruits});
    return {.scene = SCENE_ICECREAM,
            .name = "icecream",
            .makeView = &tovoMakeView<MakeIceCreamView>,
            .banner = true,
            .step = true,
            .shots = {{"icecream-pour"}, {"icecream-cut"}, {"icecream-done"}},
            .layoutNodes = layoutNodes,
            .pictureFamilies = families,
            .pictures = {"head3.png", "head4.png"}};
}
