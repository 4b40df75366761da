/*
 * Lets the player drag ingredients from a tool panel onto places of the same name, and ends the
 * step when every place is filled. The scene view prepares the empty places and gives the hints,
 * while the tool view handles the dragging. Their shared state is the opacity of each place, where
 * 255 means filled. A place is filled during the drag, as soon as the finger is over it, but
 * completion is only checked when the finger lifts.
 */
#include "game/kitchen/SelectMaterialView.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/StepEndView.h"

using engine::Node;

namespace {
// Only exactly 255 counts as filled, so the eggs, whose empty look is a different picture and not
// a faded one, wait at 254: nearly opaque but still open.
constexpr std::uint8_t kFilled = 255;
constexpr std::uint8_t kOutline = 100;
constexpr std::uint8_t kEmptyEgg = 254;

bool isIngredient(const std::string& name) {
    const auto& places = SelectMaterialView::kPlaces;
    return std::find(std::begin(places), std::end(places), name) != std::end(places);
}
// Decoys can be picked up and dragged like ingredients, but have no place to fill.
bool isDecoy(const std::string& name) {
    const auto& decoys = SelectMaterialToolView::kDecoys;
    return std::find(std::begin(decoys), std::end(decoys), name) != std::end(decoys);
}
void showPicture(Node* place, const char* picture) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(place)) sprite->setTexture(picture);
}
}  // namespace

void SelectMaterialView::onRun() {
    auto background = loadLayout("select_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);

    toolView_ = TovoBaseView::create<SelectMaterialToolView>();
    addChild(toolView_);

    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    // These four show as empty by fading their own picture to 100; the two eggs below swap the
    // picture instead.
    for (const auto& child : layout->getChildren()) {
        const std::string& name = child->getName();
        if (name == "shui" || name == "niunai" || name == "suda" || name == "tang") child->setOpacity(kOutline);
    }
    for (const auto& [name, picture] : {std::pair{"jidan1", "1/dh7_touming.png"}, std::pair{"jidan2", "1/dh8_touming.png"}}) {
        Node* egg = layout->getChildByName(name);
        if (!egg) continue;
        showPicture(egg, picture);
        egg->setOpacity(kEmptyEgg);
    }
    TovoButtonLayer::getInstance()->onNextVisible(false);
}

// Suggests the first unfilled place in the order of kPlaces, paired with the tool of the same
// name; an empty move means all are filled.
TovoNextMove SelectMaterialView::getNextMove() {
    Node* layout = getUINode();
    if (!layout || !toolView_) return {};
    for (const char* name : kPlaces) {
        Node* place = layout->getChildByName(name);
        if (place && place->getOpacity() != kFilled) return {toolView_->toolNamed(name), place};
    }
    return {};
}

// Tools are spread over several groups, so each group is searched in turn; null if none has the
// name.
Node* SelectMaterialToolView::toolNamed(const std::string& name) {
    for (Node* group : toolGroups())
        if (Node* piece = group->getChildByName(name)) return piece;
    return nullptr;
}

void SelectMaterialToolView::onRun() {
    auto layout = loadLayout(kLayout, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    setDropType(TOOL_DROP_FREE);
}

// Tool and place share one name in two layouts, which is what links them. Gives null when the
// scene, its layout or the place is absent.
Node* SelectMaterialToolView::placeFor(const std::string& name) {
    auto* scene = getParentView<SelectMaterialView>();
    Node* layout = scene ? scene->getUINode() : nullptr;
    return layout ? layout->getChildByName(name) : nullptr;
}

// Accepts only names from the two lists. The hint appears for ingredients alone, so dragging a
// decoy shows no target.
bool SelectMaterialToolView::onToolDropBegan(engine::Touch* touch) {
    Node* tool = getClickNode();
    if (!tool) return false;
    const std::string& name = tool->getName();
    if (!isIngredient(name) && !isDecoy(name)) return false;
    setDropNode(tool);
    onDropBegin(touch, "", false, false);
    if (isIngredient(name)) TovoEffectLayer::getInstance()->addClickHead(placeFor(name), HEAD_CENTER);
    return true;
}

void SelectMaterialToolView::onToolDropMoved(engine::Touch* touch) {
    Node* tool = getDropNode();
    if (!tool) return;
    if (isIngredient(tool->getName())) {
        Node* place = placeFor(tool->getName());
        // The opacity test makes this happen once per place: later moves of the same drag over it
        // find 255 and skip the block.
        if (place && getIsClickNode(place, touch->getLocation()) && place->getOpacity() != kFilled) {
            TovoEffectLayer::getInstance()->removeClickHead();
            TovoSoundManager::getInstance()->onPlayEffect("tuozhuai_success.mp3");
            if (tool->getName() == "jidan1") showPicture(place, "1/dh7.png");
            if (tool->getName() == "jidan2") showPicture(place, "1/dh8.png");
            place->setOpacity(kFilled);
            // The drag goes on until the finger lifts, so the drag image is hidden, and the tool
            // and its shadow are made transparent, to make the ingredient look used up at once.
            if (getDropingView()) getDropingView()->setVisible(false);
            tool->setOpacity(0);
            if (Node* shadow = getYingZi(tool)) shadow->setOpacity(0);
            TovoEffectManager::getInstance()->playBigToSmall(place, nullptr);
        }
    }
    onDropMove(touch);
}

// Also false when the scene or its layout cannot be reached, so the step cannot complete without
// them.
bool SelectMaterialToolView::allPlacesFilled() {
    auto* scene = getParentView<SelectMaterialView>();
    Node* layout = scene ? scene->getUINode() : nullptr;
    if (!layout) return false;
    // Every place must be there and filled: a layout that lost its places never completes.
    std::size_t filled = 0;
    for (const char* name : SelectMaterialView::kPlaces) {
        const Node* place = layout->getChildByName(name);
        filled += place && place->getOpacity() == kFilled ? 1 : 0;
    }
    return filled == std::size(SelectMaterialView::kPlaces);
}

void SelectMaterialToolView::onToolDropEnded(engine::Touch* touch) {
    if (!getDropNode()) return;
    TovoEffectLayer::getInstance()->removeClickHead();
    // Filled places stay filled, so every later release, even of a decoy, would pass the first
    // test; stepDone_ keeps the ending from being added again.
    if (allPlacesFilled() && !stepDone_) {
        stepDone_ = true;
        TovoButtonLayer::getInstance()->onNextVisible(true);
        if (auto* scene = getParentView<SelectMaterialView>()) scene->addChild(TovoBaseView::create<StepEndView>());
    }
    onDropEnd(touch);
}

void SelectMaterialToolView::onToolClick(engine::Touch*) {
    onInitTool();
    Node* tool = getClickNode();
    if (!tool) return;
    // Back to full scale first, so the effect starts from the same size whatever the tool's scale
    // was.
    tool->setScale(1.0f);
    TovoEffectManager::getInstance()->playBigToSmall(tool, nullptr);
}

// The panel's tools are the places plus the decoys, the same two lists that onToolDropBegan
// accepts, so a new ingredient or decoy is included here without an edit.
TovoScreen SelectMaterialView::screen() {
    std::vector<std::string> tools(std::begin(kPlaces), std::end(kPlaces));
    tools.insert(tools.end(), std::begin(SelectMaterialToolView::kDecoys), std::end(SelectMaterialToolView::kDecoys));
    return {.scene = SCENE_SELECT,
            .name = "select",
            .makeView = &tovoMakeView<SelectMaterialView>,
            .banner = true,
            .interstitial = true,
            .step = true,
            .shots = {{"select-start"}, {"select-mid"}, {"select-cheer"}, {"printscreen-select"}},
            .layoutNodes = {{kLayout, "", {std::begin(kPlaces), std::end(kPlaces)}},
                            {SelectMaterialToolView::kLayout, "tool/*", tools},
                            {SelectMaterialToolView::kLayout, "", {"tool"}},
                            {"select_bg.csb", "", {}}},
            .pictures = {"1/dh7_touming.png", "1/dh8_touming.png"}};
}
