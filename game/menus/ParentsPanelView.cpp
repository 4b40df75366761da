/*
 * Shows a modal card with three switches, a page button, a close button and one line of text. A
 * touch passes through two steps: onTouchBegan remembers the button under the finger, and
 * onTouchEnded acts on it. The panel keeps no copy of the switch states. After a change it asks
 * the sound manager and the settings again and redraws everything through showState.
 */
#include "game/menus/ParentsPanelView.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoSettings.h"
#include "game/frame/TovoSoundManager.h"

using engine::Event;
using engine::Node;
using engine::Touch;

namespace {
// The settings line may be as wide as the card's inside, never wider.
constexpr float kWidestLine = 760;
}  // namespace

bool tovoOpenParentsPanel(void (*openPage)()) { return ParentsPanelView::open(openPage); }

bool ParentsPanelView::open(void (*openPage)()) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    return TovoDialogStack::getInstance()->open(TovoBaseView::create<ParentsPanelView>(openPage), scene, kName);
}

// Gives null when the layout is not loaded or has no child of that name, so callers check the
// result or pass it through a dynamic_cast.
Node* ParentsPanelView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

void ParentsPanelView::onEnter() {
    // The node's own entry only: the dialog stack serves the panel's touches.
    Node::onEnter();
}

void ParentsPanelView::onRun() {
    addGrayLayer();
    auto layout = loadLayout(kLayout, ALIGN_CENTER, SCALE_SMALL);
    // The layout must be set before showState, which finds its nodes through getUINode and would
    // otherwise change nothing.
    setUINode(layout);
    addChild(layout);
    showState();
}

void ParentsPanelView::showState() {
    TovoSoundManager* sound = TovoSoundManager::getInstance();
    showSwitch("music", sound->getIsMusicOn());
    showSwitch("effects", sound->getIsEffectsOn());
    showSwitch("games", TovoSettings::getInstance()->getShowOtherGames());
    showWhere();
}

void ParentsPanelView::showSwitch(const char* name, bool on) {
    // The cast gives null for a missing node as well as for one that is not a sprite; either way
    // the switch is skipped.
    if (auto* button = dynamic_cast<engine::Sprite*>(layoutChild(name))) button->setTexture(on ? kSwitchOn : kSwitchOff);
}

void ParentsPanelView::showWhere() {
    auto* line = dynamic_cast<engine::Label*>(layoutChild("where"));
    if (!line) return;
    const TovoSettings* settings = TovoSettings::getInstance();
    const std::string& notKept = settings->getNotKeptReason();
    line->setString(notKept.empty() ? "Settings: " + settings->where() : "Settings are not kept: " + notKept);
    // A long path shrinks to the card rather than running off it.
    line->setScale(1);
    const float width = line->getContentSize().width;
    if (width > kWidestLine) line->setScale(kWidestLine / width);
}

bool ParentsPanelView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the button of an earlier touch, so a touch beside the buttons leaves onTouchEnded
    // nothing to do.
    setClickNode(nullptr);
    for (const char* name : {"close", "music", "effects", "games", "page"}) {
        Node* button = layoutChild(name);
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            break;
        }
    }
    return true;  // modal
}

void ParentsPanelView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    setClickNode(nullptr);
    const std::string name = clicked->getName();
    TovoSettings* settings = TovoSettings::getInstance();
    TovoSoundManager* sound = TovoSoundManager::getInstance();
    if (name == "close") {
        sound->playClickTool();
        // Closing comes last and returns at once, so nothing here uses the panel after the stack
        // has let it go.
        TovoDialogStack::getInstance()->close(this);
        return;
    }
    if (name == "page") {
        sound->playClickTool();
        if (openPage_) openPage_();
        return;
    }
    // The present state is read from the sound manager but the change goes through the settings;
    // showState then shows what really took effect.
    if (name == "music") settings->setMusicOn(!sound->getIsMusicOn());
    if (name == "effects") settings->setEffectsOn(!sound->getIsEffectsOn());
    if (name == "games") settings->setShowOtherGames(!settings->getShowOtherGames());
    // Heard only while the effects are on: turning them on says so.
    sound->playClickTool();
    showState();
}
