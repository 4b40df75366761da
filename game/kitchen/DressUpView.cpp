/*
 * Runs the decorating screen as two views that share the panel names in kPanels. A tap on a
 * category button reaches DressUpToolView::onToolClick(), which passes the button's name to
 * addDress() to open the panel of that name. A tap on an item there is caught in onTouchBegan()
 * and acted on in onTouchEnded(), which records the item's tag in TovoData and calls the matching
 * add method. getNextMove() reads the same numbers and panel visibility to find the hint, and
 * screen() describes it all for the screen table.
 */
#include "game/kitchen/DressUpView.h"

#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"

using engine::Node;

namespace {
constexpr const char* kClick = "click_btn.mp3";

void bounce(Node* node) {
    // Back to full size before the effect, so a quick second tap does not start it from a
    // half-scaled node.
    node->setScale(1.0f);
    TovoEffectManager::getInstance()->playBigToSmall(node, nullptr);
    TovoSoundManager::getInstance()->onPlayEffect(kClick);
}
}  // namespace

void DressUpView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    auto background = loadLayout("dress_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);

    toolView_ = TovoBaseView::create<DressUpToolView>();
    addChild(toolView_);

    // getNextMove() takes a visible panel for an open one, so all of them have to start hidden.
    for (const char* panel : kPanels)
        if (Node* node = layout->getChildByName(panel)) node->setVisible(false);
    if (Node* backdrop = layout->getChildByName(kBackdrop)) backdrop->setVisible(false);

    // Every visit starts from a plain ice cream.
    TovoData* data = TovoData::getInstance();
    // Zero stands for no decoration. getNextMove() stops hinting as soon as one of the three is
    // not zero, so a number left from an earlier visit would silence it from the start.
    data->setDressQiaoKeLiNum(0);
    data->setDressShuiGuoNum(0);
    data->setDressTangGuoNum(0);

    addDanTong();
    addDanTongZhi();
    addNaiYou();
    addTangGuo(false);
    addShuiGuo(false);
    addQiaoKeLi(false);
}

void DressUpView::addDress(const std::string& name) {
    Node* layout = getUINode();
    if (!layout) return;
    // Closing every panel first leaves at most one open, which the touch test and getNextMove()
    // count on. A name that matches no node leaves just the backdrop showing.
    for (const char* panel : kPanels)
        if (Node* node = layout->getChildByName(panel)) node->setVisible(false);
    if (Node* backdrop = layout->getChildByName(kBackdrop)) backdrop->setVisible(true);
    if (Node* open = layout->getChildByName(name)) open->setVisible(true);
}

bool DressUpView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Cleared first, so that a touch that hits nothing does not leave the item of an earlier tap
    // behind for onTouchEnded().
    setClickNode(nullptr);
    Node* layout = getUINode();
    if (!layout) return false;
    // Items of a closed panel fail the hit test, so only the open panel answers.
    for (const char* panel : kPanels) {
        Node* node = layout->getChildByName(panel);
        if (!node) continue;
        for (const auto& item : node->getChildren()) {
            if (getIsClickNode(item, touch->getLocation())) {
                setClickNode(item);
                return true;
            }
        }
    }
    return false;
}

void DressUpView::onTouchEnded(engine::Touch*, engine::Event*) {
    Node* item = getClickNode();
    if (!item) return;
    // The node name gives the category and the tag gives the choice: an item named "shuiguo" with
    // tag 3 records fruit 3. The number is stored before the add call, and since each category has
    // one number, a second tap overwrites the first.
    const std::string& name = item->getName();
    TovoData* data = TovoData::getInstance();
    if (name == "qiaokeli") {
        bounce(item);
        data->setDressQiaoKeLiNum(item->getTag());
        addQiaoKeLi(true);
    } else if (name == "shuiguo") {
        bounce(item);
        data->setDressShuiGuoNum(item->getTag());
        addShuiGuo(true);
    } else if (name == "tangguo") {
        bounce(item);
        data->setDressTangGuoNum(item->getTag());
        addTangGuo(true);
    }
}

// The hint follows the child's progress. With all numbers at zero and no panel open it is the
// button "dressqiaokeli"; once that panel is visible it is an item named "qiaokeli" in it; after a
// tap on an item with tag 2 the number is 2 and the hint is empty.
TovoNextMove DressUpView::getNextMove() {
    const TovoData* data = TovoData::getInstance();
    Node* layout = getUINode();
    if (!layout || !toolView_ || data->getDressQiaoKeLiNum() || data->getDressShuiGuoNum() || data->getDressTangGuoNum())
        return {};
    // kPanels and kItems are read with one index, so their orders must agree. An open panel
    // without its item falls through to the category button.
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
        Node* open = layout->getChildByName(kPanels[i]);
        if (!open || !open->isVisible()) continue;
        if (Node* item = open->getChildByName(kItems[i])) return {item};
    }
    Node* tools = toolView_->getUINode() ? toolView_->getUINode()->getChildByName("tool") : nullptr;
    // Without a "tool" node this loops over an empty list and no move is given.
    for (const auto& group : tools ? tools->getChildren() : std::vector<engine::RefPtr<Node>>{})
        if (Node* category = group->getChildByName(kPanels[0])) return {category};
    return {};
}

void DressUpToolView::onRun() {
    setDropType(TOOL_DROP_PULL);
    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
}

void DressUpToolView::onToolClick(engine::Touch*) {
    onInitTool();
    Node* tool = getClickNode();
    if (!tool) return;
    bounce(tool);
    // The button must bear exactly the name of its panel, as that string is all addDress() gets to
    // find it.
    if (auto* scene = getParentView<DressUpView>()) scene->addDress(tool->getName());
}

TovoScreen DressUpView::screen() {
    std::vector<std::string> topLevel(std::begin(kPanels), std::end(kPanels));
    topLevel.insert(topLevel.end(), {kCream, kBackdrop});
    std::vector<TovoLayoutNodes> layoutNodes = {{kLayout, "", topLevel},
                                                {kLayout, kCream, {std::begin(kSlots), std::end(kSlots)}},
                                                {DressUpToolView::kLayout, "", {"tool"}},
                                                {DressUpToolView::kLayout, "tool/*", {std::begin(kPanels), std::end(kPanels)}},
                                                {"dress_bg.csb", "", {}}};
    // Pairs each panel with the item name at the same index; the bound is the number of categories
    // and has to grow with them.
    for (int i = 0; i < 3; ++i) layoutNodes.push_back({kLayout, kPanels[i], {kItems[i]}});

    // Every picture the ice cream can be built from, for every number the steps can record.
    std::vector<TovoPictureFamily> families = {{"5/2/danting", 1, kConeShapes}};
    // One family for each cone shape, since the sleeve pictures differ by cone: cone 2 with sleeve
    // 1 is "5/2/baozhuang2_1.png".
    for (int cone = 1; cone <= kConeShapes; ++cone)
        families.push_back({"5/2/baozhuang" + std::to_string(cone) + "_", 1, kSleeves});
    for (int flavour = 1; flavour <= kFlavours; ++flavour) {
        families.push_back({"5/2/naiyou" + std::to_string(flavour) + "_", 1, kFruits});
        // Chocolate is drawn per flavour, so flavour 2 with chocolate 3 is "5/1/qiaokeli2_3.png".
        // The fruit and sweets below depend on their own number alone, as in "5/1/shuiguo3.png".
        families.push_back({"5/1/qiaokeli" + std::to_string(flavour) + "_", 1, kDecorations});
    }
    families.push_back({"5/1/shuiguo", 1, kDecorations});
    families.push_back({"5/1/tangguo", 1, kDecorations});

    return {.scene = SCENE_DRESSUP,
            .name = "dressup",
            .makeView = &tovoMakeView<DressUpView>,
            .banner = true,
            .step = true,
            // Leaving by any route (next or home) keeps the decorated ice cream for the show scene.
            .onLeave = [](Node* view) {
                // The cast gives null for no view or one of another class, and then nothing is
                // saved.
                if (auto* dressUp = dynamic_cast<DressUpView*>(view)) dressUp->onSaveFace();
            },
            .shots = {{"dressup-start"}, {"dressup-panel"}, {"dressup-decorated"}},
            .layoutNodes = layoutNodes,
            .pictureFamilies = families};
}
