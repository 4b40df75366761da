#include "game/menus/PrintScreenView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/menus/TovoPrintScreenManager.h"

using engine::Director;
using engine::Event;
using engine::Node;
using engine::Touch;

namespace {
constexpr const char* kShutter = "xiangji.mp3";
constexpr const char* kNoticeKey = "printScreenNotice";
// The notice may be as wide as the mat's picture, never wider.
constexpr float kNoticeShareOfFrame = 0.95f;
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

    addChild(engine::ColorLayer::create(kBackdropColor));

    auto layout = loadLayout680_1024(kLayout, ALIGN_CENTER, SCALE_FULL);
    setUINode(layout);
    addChild(layout);

    // Not on screen yet: the picture is the scene as the save button left it.
    framePicture(TovoPrintScreenManager::getInstance()->printScreen());
    undoButtonStretch();
    // The tick sits on the upper right of "photo", whatever the window's shape.
    Node* photo = layoutChild("photo");
    Node* tick = layoutChild("tick");
    if (photo && tick) {
        const engine::Size own = photo->getContentSize();
        tick->setPosition(photo->getPositionX() + own.width * photo->getScaleX() * 0.4f,
                          photo->getPositionY() + own.height * photo->getScaleY() * 0.4f);
    }
    setNoticeText("");
    shownNotice_ = TovoPrintScreenManager::getInstance()->getNotice().serial;
    schedule([this](float) { followNotice(); }, 0, kNoticeKey);
}

void PrintScreenView::followNotice() {
    TovoPrintScreenManager* manager = TovoPrintScreenManager::getInstance();
    manager->collectHostFailures();
    const PrintScreenNotice& notice = manager->getNotice();
    if (notice.serial == shownNotice_) return;
    shownNotice_ = notice.serial;
    showNotice(notice);
}

void PrintScreenView::showNotice(const PrintScreenNotice& notice) {
    setNoticeText(notice.text);
    if (notice.kind != PrintScreenNotice::SAVED) return;
    TovoSoundManager::getInstance()->onPlayEffect(kShutter);
    flashPicture();
    if (Node* tick = layoutChild("tick")) {
        tick->stopAllActions();
        tick->setVisible(true);
        tick->setOpacity(255);
        tick->runAction(engine::Sequence::create({engine::DelayTime::create(kTickSeconds - kFlashSeconds),
                                                  engine::FadeTo::create(kFlashSeconds, 0), engine::Hide::create()}));
    }
}

void PrintScreenView::setNoticeText(const std::string& text) {
    auto* line = dynamic_cast<engine::Label*>(layoutChild("notice"));
    Node* frame = layoutChild("core");
    Node* layout = getUINode();
    if (!line || !frame || !layout) return;
    line->setString(text);
    // Even across and up, as the buttons are, and no wider than the picture above it.
    const float sx = layout->getScaleX();
    const float sy = layout->getScaleY();
    const float even = std::min(sx, sy);
    const float room = frame->getContentSize().width * sx * kNoticeShareOfFrame;
    const float width = line->getContentSize().width * even;
    const float fit = width > room && width > 0 ? room / width : 1.0f;
    line->setScale(fit * even / sx, fit * even / sy);
}

// A white sheet over the picture that fades at once: the camera's flash.
void PrintScreenView::flashPicture() {
    Node* holder = layoutChild("png");
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    if (!holder || !renderer) return;
    Node* old = holder->getChildByName("flash");
    if (old) old->removeFromParent();
    engine::Image white(4, 4);
    std::fill(white.getData(), white.getData() + white.getDataSize(), std::uint8_t{255});
    engine::RefPtr<engine::Texture> texture = renderer->createTexture(white);
    auto flash = engine::Sprite::createWithTexture(texture.get());
    flash->setName("flash");
    const engine::Size box = holder->getContentSize();
    flash->setPosition(box.width / 2, box.height / 2);
    flash->setScale(box.width / 4, box.height / 4);
    holder->addChild(flash, 1);
    flash->runAction(engine::Sequence::create({engine::FadeTo::create(kFlashSeconds, 0), engine::RemoveSelf::create()}));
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
    for (const char* name : {"close", "email", "photo", "tick"}) {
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
    // The mail program takes the picture out of the game: a grown-up's call. The gallery
    // keeps it on the device.
    if (name == "email") TovoParentsGate::ask([] { TovoPrintScreenManager::getInstance()->sendEmailPrintScreen(); });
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
