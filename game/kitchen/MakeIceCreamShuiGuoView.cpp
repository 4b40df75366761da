/*
 * Lets the player lay a fruit on the board and cut it along two dashed lines with a dragged knife.
 * The panel handles the drags, and the view keeps the fruit on the board in currentFruit_. A
 * dropped fruit goes through addShuiGuo, which resets it and shows the first line after a delay;
 * each knife move then goes through cut, which removes dashes and calls finishLine when a line is
 * used up. The visibility of lines, dashes and pieces is the only record of progress. The second
 * finished line leads to the scene's addShuiGuoEnd.
 */
#include "game/kitchen/MakeIceCreamShuiGuoView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeIceCreamView.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;

namespace {
bool isFruit(const std::string& name) {
    const auto& all = MakeIceCreamShuiGuoView::kFruits;
    return std::find(std::begin(all), std::end(all), name) != std::end(all);
}

// Only asked for a fruit's name (isFruit).
const char* dragPicture(const std::string& name) {
    for (const KitchenFruit& fruit : kKitchenFruits)
        if (name == fruit.name) return fruit.dragPicture;
    return "";
}

// These three helpers accept null, so the result of getChildByName can be handed over directly and
// a piece the layout lacks is skipped.
void show(Node* node) {
    if (node) node->setVisible(true);
}
void hide(Node* node) {
    if (node) node->setVisible(false);
}
void bounce(Node* node) {
    if (node) TovoEffectManager::getInstance()->playBigToSmall(node, nullptr);
}
}  // namespace

// --- the view -----------------------------------------------------------------------

MakeIceCreamView* MakeIceCreamShuiGuoView::getSceneView() const { return getParentView<MakeIceCreamView>(); }

void MakeIceCreamShuiGuoView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    toolView_ = TovoBaseView::create<MakeIceCreamShuiGuoToolView>();
    addChild(toolView_);
    for (const char* name : kFruits) hide(layout->getChildByName(name));
}

// Also serves to replace the fruit on the board or to lay the same one again. A name the layout
// lacks returns before anything has changed, so the present fruit stays as it is.
void MakeIceCreamShuiGuoView::addShuiGuo(const std::string& name) {
    Node* layout = getUINode();
    Node* fruit = layout ? layout->getChildByName(name) : nullptr;
    if (!fruit) return;
    // A pending end of a cut belongs to the fruit laid before.
    if (currentFruit_) currentFruit_->stopAllActions();
    for (const char* other : kFruits) hide(layout->getChildByName(other));

    currentFruit_ = fruit;
    // The fruit's tag becomes the stored number by which MakeIceCreamFuShiView::addShuiGuo later
    // picks the slices to drop.
    TovoData::getInstance()->setShuiGuoNum(fruit->getTag());
    fruit->setVisible(true);
    // Puts the fruit back to uncut: every part is hidden, both lines included, and then the dashes
    // that earlier cutting removed are turned on again inside their hidden lines.
    for (const auto& part : fruit->getChildren()) part->setVisible(false);
    for (const char* line : {"xuxian1", "xuxian2"})
        if (Node* dashes = fruit->getChildByName(line))
            for (const auto& dash : dashes->getChildren()) dash->setVisible(true);

    Node* whole = fruit->getChildByName("icon");
    if (!whole) return;
    whole->setVisible(true);
    // Laid again mid-bounce, the fruit would otherwise keep the bounce's larger size.
    whole->setScale(1.0f);
    bounce(whole);
    whole->runAction(Sequence::create({
        DelayTime::create(kLineDelay),
        CallFunc::create([this] {
            // Refers to whichever fruit is on the board by now.
            if (!currentFruit_) return;
            show(currentFruit_->getChildByName("xuxian1"));
            // A knife already in the hand needs no hand from its empty place to the fruit.
            if (toolView_->isKnifeInHand()) return;
            TovoEffectLayer::getInstance()->addMoveHead(toolView_->toolNamed("dao"), currentFruit_->getChildByName("icon"));
        }),
    }));
}

// Without a fruit on the board, the move is the first fruit to the board. After that it is the
// knife to the first dash left on the line being shown. In the pauses when no line is visible
// there is nothing to offer.
TovoNextMove MakeIceCreamShuiGuoView::getNextMove() {
    Node* layout = getUINode();
    if (!layout || !toolView_) return {};
    if (!currentFruit_) return {toolView_->toolNamed(kFruits[0]), layout->getChildByName("anban")};
    for (const char* line : {"xuxian1", "xuxian2"}) {
        Node* dashes = currentFruit_->getChildByName(line);
        if (!dashes || !dashes->isVisible()) continue;
        for (const auto& dash : dashes->getChildren())
            if (dash->isVisible()) return {toolView_->toolNamed("dao"), dash.get()};
    }
    return {};
}

// --- the panel ----------------------------------------------------------------------

MakeIceCreamShuiGuoToolView::MakeIceCreamShuiGuoToolView() { setDropType(TOOL_DROP_PULL); }

MakeIceCreamShuiGuoView* MakeIceCreamShuiGuoToolView::fruitView() const {
    return getParentView<MakeIceCreamShuiGuoView>();
}

Node* MakeIceCreamShuiGuoToolView::toolNamed(const char* name) {
    Node* layout = getUINode();
    Node* tool = layout ? layout->getChildByName("tool") : nullptr;
    Node* group = tool ? tool->getChildByName("tool1") : nullptr;
    return group ? group->getChildByName(name) : nullptr;
}

void MakeIceCreamShuiGuoToolView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    setDropType(TOOL_DROP_FREE);
}

bool MakeIceCreamShuiGuoToolView::onToolDropBegan(engine::Touch* touch) {
    Node* tool = getClickNode();
    if (!tool) return false;
    const std::string& name = tool->getName();
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    if (isFruit(name)) {
        setDropNode(tool);
        onDropBegin(touch, dragPicture(name), false, false);
        MakeIceCreamShuiGuoView* view = fruitView();
        Node* board = view && view->getUINode() ? view->getUINode()->getChildByName("anban") : nullptr;
        effects->addClickHead(board, HEAD_CENTER);
        return true;
    }
    if (name == "dao") {
        setDropNode(tool);
        onDropBegin(touch, "", false, false);
        // The hand that addShuiGuo sent from the knife to the fruit has done its work once the
        // knife is picked up.
        effects->removeMoveHead();
        return true;
    }
    return false;
}

bool MakeIceCreamShuiGuoToolView::isKnifeInHand() {
    Node* tool = getDropNode();
    return tool && tool->getName() == "dao" && getDropingView();
}

// Shifts the touch by half the scaled picture, to the left and upwards, which is the picture's
// upper left corner when it is centred on the finger. With a picture of 200 by 100 at scale 1, a
// touch at (500, 300) gives (400, 350). Without a picture the touch itself counts.
engine::Vec2 MakeIceCreamShuiGuoToolView::bladePoint(engine::Touch* touch) {
    engine::Vec2 at = touch->getLocation();
    if (engine::Sprite* image = getDropingView()) {
        const engine::Size size = image->getContentSize();
        at.x -= 0.5f * size.width * image->getScaleX();
        at.y += 0.5f * size.height * image->getScaleY();
    }
    return at;
}

void MakeIceCreamShuiGuoToolView::onToolDropMoved(engine::Touch* touch) {
    Node* tool = getDropNode();
    if (!tool) return;
    if (tool->getName() == "dao") cut(touch);
    onDropMove(touch);
}

// Handles one knife move and removes one dash at most. With the first of three dashes gone, a
// blade on the third does nothing; on the second it hides that dash and the line waits for the
// third.
void MakeIceCreamShuiGuoToolView::cut(engine::Touch* touch) {
    MakeIceCreamShuiGuoView* view = fruitView();
    Node* fruit = view ? view->getCurrentFruit() : nullptr;
    if (!fruit) return;
    Node* line = nullptr;
    bool first = false;
    if (Node* one = fruit->getChildByName("xuxian1"); one && one->isVisible()) {
        line = one;
        first = true;
    }
    // Tested after the first line, so the second line wins should both be visible.
    if (Node* two = fruit->getChildByName("xuxian2"); two && two->isVisible()) {
        line = two;
        first = false;
    }
    // Neither line is visible during the pause before a line appears or after the last cut, so
    // knife moves made then have no effect.
    if (!line) return;

    // Only the next dash in the line's order counts, so the line is cut from its start.
    const auto& dashes = line->getChildren();
    auto next = std::find_if(dashes.begin(), dashes.end(), [](const auto& dash) { return dash->isVisible(); });
    if (next != dashes.end() && getIsClickNode(next->get(), bladePoint(touch))) {
        (*next)->setVisible(false);
        ++next;
        next = std::find_if(next, dashes.end(), [](const auto& dash) { return dash->isVisible(); });
    }
    // Reached when the last dash has just gone, and also on the first knife move over a line that
    // has no dashes, so such a line cannot block the step.
    if (next == dashes.end()) finishLine(fruit, first);
}

// Swaps the pictures for the line just cut. The first cut replaces "icon" by "icon1_1" and
// "icon1_2"; the second replaces "icon1_2" by "icon2_2" and "icon2_3", with "icon1_1" staying,
// which leaves three pieces. Hiding the line is also what keeps the next knife move from finishing
// it again.
void MakeIceCreamShuiGuoToolView::finishLine(Node* fruit, bool first) {
    TovoSoundManager::getInstance()->onPlayEffect("qie.mp3");
    if (first) {
        hide(fruit->getChildByName("xuxian1"));
        hide(fruit->getChildByName("icon"));
        Node* left = fruit->getChildByName("icon1_1");
        show(left);
        bounce(left);
        show(fruit->getChildByName("icon1_2"));
        engine::RefPtr<Node> cutFruit = fruit;
        // The wait runs on the fruit itself, so addShuiGuo's stopAllActions cancels it when a
        // fruit is laid in the meantime; otherwise the second line would show up on a fruit that
        // is whole again.
        fruit->runAction(Sequence::create({
            DelayTime::create(MakeIceCreamShuiGuoView::kLineDelay),
            CallFunc::create([cutFruit] { show(cutFruit->getChildByName("xuxian2")); }),
        }));
        return;
    }
    hide(fruit->getChildByName("xuxian2"));
    hide(fruit->getChildByName("icon1_2"));
    show(fruit->getChildByName("icon2_2"));
    Node* right = fruit->getChildByName("icon2_3");
    show(right);
    bounce(right);
    // Runs on the fruit for the same reason: laying a new one within the delay calls off the end
    // of the step.
    fruit->runAction(Sequence::create({
        DelayTime::create(MakeIceCreamShuiGuoView::kLineDelay),
        CallFunc::create([this] {
            MakeIceCreamShuiGuoView* view = fruitView();
            if (MakeIceCreamView* scene = view ? view->getSceneView() : nullptr) scene->addShuiGuoEnd();
        }),
    }));
}

// Only a fruit dropped on the board changes anything here. Letting go of the knife just ends the
// drag; the dashes already cut stay hidden, so the next drag carries on where this one stopped.
void MakeIceCreamShuiGuoToolView::onToolDropEnded(engine::Touch* touch) {
    Node* tool = getDropNode();
    if (!tool) return;
    TovoEffectLayer::getInstance()->removeClickHead();
    MakeIceCreamShuiGuoView* view = fruitView();
    Node* board = view && view->getUINode() ? view->getUINode()->getChildByName("anban") : nullptr;
    const std::string name = tool->getName();
    if (isFruit(name) && getIsClickNode(board, touch->getLocation())) {
        TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_success.mp3");
        // The fruit shown on the board takes the place of the dragged picture, so the two are not
        // seen together.
        if (engine::Sprite* image = getDropingView()) image->setVisible(false);
        view->addShuiGuo(name);
    }
    onDropEnd(touch);
}
