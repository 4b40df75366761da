/*
 * Lets the player drag three ingredients from a panel onto their places over the machine, then
 * brings up the way to the fruit and later drops the cut slices in. The view owns the places, the
 * layers in "kou" and the slices, while the panel it creates owns the draggable tools and the two
 * buttons. A drop that hits runs pour, whose timed sequence hides the place and then calls
 * addShuiGuoPian. Visible places are thus the record of what is still missing, and getNextMove
 * reads the same state. addShuiGuo relies on the fruit number already being in TovoData.
 */
#include "game/kitchen/MakeIceCreamFuShiView.h"

#include <algorithm>
#include <memory>

#include "engine/actions/Actions.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeIceCreamView.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::RefPtr;
using engine::Sequence;

namespace {
bool isIngredient(const std::string& name) {
    const auto& all = MakeIceCreamFuShiView::kIngredients;
    return std::find(std::begin(all), std::end(all), name) != std::end(all);
}

// onToolDropBegan asks only for names that isIngredient accepts, so the last return is reached for
// "niunai" alone. An ingredient added to kIngredients needs its own branch here and in
// pourAnimation, or it gets the milk's files.
const char* dragPicture(const std::string& name) {
    if (name == "yan") return "4/fushi5.png";
    if (name == "shui") return "4/fushi2.png";
    return "4/fushi7.png";
}

const char* pourAnimation(const std::string& name) {
    if (name == "yan") return "makeicecream_fushi_yan_animate.csb";
    if (name == "shui") return "makeicecream_fushi_shui_animate.csb";
    return "makeicecream_fushi_niunai_animate.csb";
}

// A pouring sound that loops while the liquid runs. Should the pour be cut short (the
// screen left mid-pour) its loop is stopped with it, so that no loop outlives the pour.
class PourLoop {
public:
    explicit PourLoop(std::string file) : file_(std::move(file)) {}
    ~PourLoop() { stop(); }
    void start() {
        TovoSoundManager::getInstance()->onPlayLoopEffect(file_);
        playing_ = true;
    }
    // Does nothing unless the loop is playing, so the timed stop followed by the destructor stops
    // the sound once, and a pour cut off before start stops nothing.
    void stop() {
        if (!playing_) return;
        playing_ = false;
        TovoSoundManager::getInstance()->onStopLoopEffect(file_);
    }

private:
    std::string file_;
    bool playing_ = false;
};
}  // namespace

// --- the view -----------------------------------------------------------------------

MakeIceCreamView* MakeIceCreamFuShiView::getSceneView() const { return getParentView<MakeIceCreamView>(); }

void MakeIceCreamFuShiView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    for (const char* name : kIngredients)
        if (Node* place = layout->getChildByName(name)) place->setOpacity(MakeIceCreamFuShiToolView::kPlaceHidden);
    // The layers begin fully transparent; pour fades in the one that bears the ingredient's name.
    if (Node* opening = layout->getChildByName("kou"))
        for (const auto& inside : opening->getChildren()) inside->setOpacity(0);
    if (Node* slices = layout->getChildByName("shuiguo"))
        for (const auto& group : slices->getChildren()) group->setVisible(false);

    toolView_ = TovoBaseView::create<MakeIceCreamFuShiToolView>();
    addChild(toolView_);
}

// Picks the slice group whose tag equals the stored fruit number, then staggers its slices by
// their index. Slice i appears after 0.1 + 0.7 * i seconds and falls for 0.7. With three slices
// the last one lands at 2.2 seconds and "back" appears at 0.7 * 4 = 2.8.
void MakeIceCreamFuShiView::addShuiGuo() {
    Node* slices = getUINode() ? getUINode()->getChildByName("shuiguo") : nullptr;
    if (!slices) return;
    // The reference keeps the button alive until the delayed callback has run; the callback's own
    // test covers a panel that has no such button.
    RefPtr<Node> back = toolView_->toolNamed("back");
    auto showBack = CallFunc::create([back] {
        if (back) back->setVisible(true);
    });
    Node* group = slices->getChildByTag(TovoData::getInstance()->getShuiGuoNum());
    if (!group) {
        // A fruit without slices still has to lead on.
        slices->runAction(Sequence::create({DelayTime::create(kSliceInterval), showBack}));
        return;
    }
    group->setVisible(true);
    const auto& pieces = group->getChildren();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Node* slice = pieces[i];
        slice->setVisible(false);
        // The layout holds the slice's starting point, and the landing is reckoned from it: a
        // slice at y 500 comes to rest at 360.
        const engine::Vec2 landing{slice->getPositionX(), slice->getPositionY() - kSliceDrop};
        slice->runAction(Sequence::create({
            DelayTime::create(kSliceFirstDelay + kSliceInterval * static_cast<double>(i)),
            engine::Show::create(),
            engine::MoveTo::create(kSliceInterval, landing),
        }));
    }
    // The count plus one makes the wait outlast the last landing by 0.6 seconds, whatever the
    // number of slices. A group with no slices still shows "back", after 0.7 seconds.
    group->runAction(
        Sequence::create({DelayTime::create(kSliceInterval * static_cast<double>(pieces.size() + 1)), showBack}));
}

// Goes through the ingredients in the order of kIngredients and offers the first whose place is
// visible and whose tool has not been used. While the last pour is still running no ingredient
// qualifies and neither button is shown yet, so the move is empty.
TovoNextMove MakeIceCreamFuShiView::getNextMove() {
    Node* layout = getUINode();
    if (!layout || !toolView_) return {};
    for (const char* name : kIngredients) {
        Node* place = layout->getChildByName(name);
        Node* tool = toolView_->toolNamed(name);
        if (place && place->isVisible() && tool && tool->getOpacity() > 0) return {tool, place};
    }
    for (const char* button : {"shuiguopan", "back"})
        if (Node* node = toolView_->toolNamed(button); node && node->isVisible()) return {node};
    return {};
}

// --- the panel ----------------------------------------------------------------------

MakeIceCreamFuShiToolView::MakeIceCreamFuShiToolView() { setDropType(TOOL_DROP_PULL); }

MakeIceCreamFuShiView* MakeIceCreamFuShiToolView::mixView() const {
    return getParentView<MakeIceCreamFuShiView>();
}

// Walks down "tool" and "tool1" and gives null as soon as a level is missing, which is why callers
// test the result.
Node* MakeIceCreamFuShiToolView::toolNamed(const char* name) {
    Node* layout = getUINode();
    Node* tool = layout ? layout->getChildByName("tool") : nullptr;
    Node* group = tool ? tool->getChildByName("tool1") : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

Node* MakeIceCreamFuShiToolView::placeFor(const std::string& name) const {
    MakeIceCreamFuShiView* view = mixView();
    Node* layout = view ? view->getUINode() : nullptr;
    return layout ? layout->getChildByName(name) : nullptr;
}

void MakeIceCreamFuShiToolView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    for (const char* name : {"shuiguopan", "back"}) {
        Node* button = toolNamed(name);
        if (!button) continue;
        button->setVisible(false);
        // The pulse runs from the start, even while the buttons are hidden, so showing one later
        // takes no more than setVisible.
        button->runAction(engine::RepeatForever::create(
            Sequence::create({engine::ScaleTo::create(0.5, 1.1f), engine::ScaleTo::create(0.5, 0.9f)})));
    }
}

bool MakeIceCreamFuShiToolView::onToolDropBegan(engine::Touch* touch) {
    Node* tool = getClickNode();
    if (!tool || !isIngredient(tool->getName())) return false;
    const std::string& name = tool->getName();
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    if (name == "shui") effects->removeMoveHead();
    setDropNode(tool);
    onDropBegin(touch, dragPicture(name), false, false);
    // A hidden place has already had its ingredient and gets no pointing hand.
    Node* place = placeFor(name);
    if (place && place->isVisible()) effects->addClickHead(place, HEAD_CENTER);
    outline_.show(place);
    return true;
}

void MakeIceCreamFuShiToolView::onToolDropMoved(engine::Touch* touch) {
    if (getDropNode()) onDropMove(touch);
}

void MakeIceCreamFuShiToolView::onToolDropEnded(engine::Touch* touch) {
    Node* tool = getDropNode();
    if (!tool) return;
    TovoEffectLayer::getInstance()->removeClickHead();
    const std::string name = tool->getName();
    Node* place = isIngredient(name) ? placeFor(name) : nullptr;
    // The hand and the outline go before the hit is tested, so a miss clears them as well.
    outline_.hide();
    if (place && getIsClickNode(place, touch->getLocation())) {
        TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_success.mp3");
        // After a hit the dragged picture vanishes at once, as the pour animation takes over;
        // after a miss it is left to onDropEnd.
        if (engine::Sprite* image = getDropingView()) image->setVisible(false);
        // Zero opacity marks the tool as used. The place stays visible until its pour ends, so
        // without this mark getNextMove would offer the same ingredient again during the pour.
        tool->setOpacity(0);
        pour(name, place);
    }
    onDropEnd(touch);
}

// Three things run side by side: the pour animation, the fade of the layer in "kou" and a sequence
// on the place that times the sounds and the finish. Both sequences below add up to 2.0 seconds,
// the value of kPourSeconds, so a change to one of these times has to be matched in the others.
void MakeIceCreamFuShiToolView::pour(const std::string& name, Node* place) {
    MakeIceCreamFuShiView* view = mixView();
    Node* layout = view ? view->getUINode() : nullptr;
    if (!layout) return;
    RefPtr<Node> animation = loadAnimation(pourAnimation(name), ALIGN_NONE, SCALE_NONE, false);
    layout->addChild(animation);
    if (Node* opening = layout->getChildByName("kou"))
        if (Node* inside = opening->getChildByName(name)) inside->runAction(engine::FadeTo::create(kPourSeconds, 255));

    RefPtr<Node> pourPlace = place;
    // The place must be hidden before addShuiGuoPian is called, because that method returns while
    // it finds a visible place.
    auto finish = CallFunc::create([this, pourPlace] {
        pourPlace->setVisible(false);
        addShuiGuoPian();
    });
    if (name == "yan") {
        // Four shakes of the salt: grains fall from every hole of the shaker.
        auto sprinkle = [animation] {
            if (Node* shaker = animation->getChildByName("yan"))
                for (const auto& hole : shaker->getChildren())
                    TovoEffectLayer::getInstance()->addParticle("sayan.plist", hole.get());
            TovoSoundManager::getInstance()->onPlayEffect("daoyan.mp3");
        };
        // The shakes come at 0.1, 0.52, 0.95 and 1.35 seconds, and the finish follows at 2.0.
        place->runAction(Sequence::create({
            DelayTime::create(0.1), CallFunc::create(sprinkle),
            DelayTime::create(0.42), CallFunc::create(sprinkle),
            DelayTime::create(0.43), CallFunc::create(sprinkle),
            DelayTime::create(0.4), CallFunc::create(sprinkle),
            DelayTime::create(0.65), finish,
        }));
        return;
    }
    // Both callbacks share one loop object, so the stop sees what the start did. The sequence
    // holds the last references once this method returns; when it is dropped early, the destructor
    // ends the sound. The loop is heard from 0.25 to 1.25 seconds and the finish comes at 2.0.
    auto loop = std::make_shared<PourLoop>(name == "shui" ? "daoshui.mp3" : "daoyeti.mp3");
    place->runAction(Sequence::create({
        DelayTime::create(0.25), CallFunc::create([loop] { loop->start(); }),
        DelayTime::create(1.0), CallFunc::create([loop] { loop->stop(); }),
        DelayTime::create(0.75), finish,
    }));
}

// Called at the end of each pour. Pours may overlap, and only the one that finishes last finds no
// visible place and gets past this loop. A place the layout lacks counts as done.
void MakeIceCreamFuShiToolView::addShuiGuoPian() {
    for (const char* name : {"niunai", "shui", "yan"}) {
        Node* place = placeFor(name);
        if (place && place->isVisible()) return;
    }
    Node* plate = toolNamed("shuiguopan");
    if (!plate) return;
    plate->setVisible(true);
    const engine::Vec2 home = plate->getPosition();
    // Starts half its height below its home and slides up: a plate 200 high with its home at y 100
    // starts at y 0.
    plate->setPositionY(home.y - plate->getContentSize().height / 2);
    plate->runAction(engine::MoveTo::create(0.3, home));
}

void MakeIceCreamFuShiToolView::onToolClick(engine::Touch*) {
    Node* tool = getClickNode();
    if (!tool) return;
    // The endless pulse can have left the button anywhere between 0.9 and 1.1, so the bounce is
    // given the normal size to start from.
    tool->setScale(1.0f);
    TovoEffectManager::getInstance()->playBigToSmall(tool, nullptr);
    MakeIceCreamFuShiView* view = mixView();
    MakeIceCreamView* scene = view ? view->getSceneView() : nullptr;
    if (!scene) return;
    if (tool->getName() == "shuiguopan") {
        // Once the plate is hidden, getNextMove can pass on to "back" when the slices have
        // dropped.
        tool->setVisible(false);
        scene->addShuiGuo();
    } else if (tool->getName() == "back") {
        scene->addZhengShi();
    }
}
