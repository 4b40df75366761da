#include "game/menus/PrintScreenView.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/menus/TovoPrintScreenManager.h"

using engine::Director;
using engine::Event;
using engine::Node;
using engine::Touch;

namespace {
constexpr const char* kBackground = "printscreen/printscreen_alpha_bg.png";
constexpr const char* kShutter = "xiangji.mp3";
}  // namespace

engine::RefPtr<TovoBaseView> tovoMakePrintScreenView() { return TovoBaseView::create<PrintScreenView>(); }

Node* PrintScreenView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

void PrintScreenView::onEnter() {
    TovoEffectLayer::getInstance()->setVisible(false);
    // The node's own entry only: the dialog stack serves its touches, and it wants no
    // effect tick.
    Node::onEnter();
}

void PrintScreenView::onExit() {
    TovoEffectLayer::getInstance()->setVisible(true);
    Node::onExit();
}

void PrintScreenView::onRun() {
    TovoSoundManager::getInstance()->onPlayEffect(kShutter);

    const engine::Size win = Director::getInstance()->getWinSize();
    auto background = engine::Sprite::create(kBackground);
    addChild(background);
    background->setScale(TovoScreenManager::getInstance()->getScreenBigScale680_1024());
    background->setPosition(win.width / 2, win.height / 2);

    auto layout = TovoReaderManager::getNodeFromStudio680_1024(kLayout, ALIGN_CENTER, SCALE_FULL);
    setUINode(layout);
    addChild(layout);

    // Not on screen yet: the picture is the scene as the save button left it.
    framePicture(TovoPrintScreenManager::getInstance()->printScreen());
    undoButtonStretch();
}

// The full-window picture shrinks into the frame "core", centred on its holder "png".
void PrintScreenView::framePicture(Node* picture) {
    Node* holder = layoutChild("png");
    Node* frame = layoutChild("core");
    if (!picture || !holder || !frame) return;
    const engine::Size win = Director::getInstance()->getWinSize();
    holder->addChild(picture);
    const engine::Size holderSize = holder->getContentSize();
    picture->setPosition(holderSize.width / 2, holderSize.height / 2);
    const engine::Size frameSize = frame->getContentSize();
    picture->setScale(frameSize.width * frame->getScaleX() / win.width, frameSize.height * frame->getScaleY() / win.height);
}

// The layout is stretched to the window on each axis; the buttons keep their shape.
void PrintScreenView::undoButtonStretch() {
    Node* layout = getUINode();
    if (!layout) return;
    const float sx = layout->getScaleX();
    const float sy = layout->getScaleY();
    for (const char* name : {"close", "email", "photo"}) {
        Node* button = layoutChild(name);
        if (!button) continue;
        if (sx <= sy)
            button->setScaleY(sx / sy);
        else
            button->setScaleX(sy / sx);
    }
}

bool PrintScreenView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    for (const char* name : {"close", "email", "photo"}) {
        Node* button = layoutChild(name);
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            break;
        }
    }
    // Every touch stays here while the dialog is open.
    return true;
}

void PrintScreenView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    const std::string& name = clicked->getName();
    if (name == "email") TovoPrintScreenManager::getInstance()->sendEmailPrintScreen();
    if (name == "photo") TovoPrintScreenManager::getInstance()->savePrintScreen();
    if (name == "close") {
        setClickNode(nullptr);
        TovoDialogStack::getInstance()->close(this);
    }
}

void PrintScreenView::onCloseDialog() {
    // The layer lets go of the dialog while its own touch is still being handled.
    engine::RefPtr<PrintScreenView> keepAlive(this);
    TovoUiLayer::getInstance()->removeHideBannerUI(this);
}
