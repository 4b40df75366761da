/*
 * Runs the eating game on a copy of the captured ice cream picture. onRun reads the saved picture
 * into an image, uploads it as a sprite under "cream" and hands image and sprite to
 * TovoEatManager, which cuts the holes. A tap on "zui" reveals "time", and only then do touches on
 * "cream" count; a bite lands when the finger lifts. The countdown and onBite compete to finish
 * the try, and both finish through onEnd. onAgain then restores the picture, the markers and the
 * flags started_, ended_ and countdown_.
 */
#include "game/kitchen/ShowView.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/ShowGirlView.h"
#include "game/kitchen/TovoEatManager.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {
// schedule and unschedule must use the same key, or the countdown would keep ticking after the try
// or the scene has ended.
constexpr const char* kCountdownKey = "countdown";
constexpr float kButtonsDrop = 150;  // the mouth button and the timer sit this much lower than in the layout

// Draws "cream" into a window-sized picture the way the dress-up scene captures its ice
// cream: the anchor of the picture's sprite is where "cream" stood, as a share of the
// window, and the picture's content size is the on-screen size of "cream".
RefPtr<engine::RenderTexture> captureCream(Node* cream) {
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    const engine::Size win = Director::getInstance()->getWinSize();
    Node* parent = cream ? cream->getParent() : nullptr;
    if (!renderer || !parent || win.width < 1 || win.height < 1) return nullptr;
    auto picture = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!picture) return nullptr;
    // Clearing to full transparency leaves the area around the ice cream with alpha 0, so just the
    // ice cream itself shows once the picture is drawn over the scene.
    picture->beginWithClear(0, 0, 0, 0);
    cream->visit(*renderer, parent->getNodeToWorldTransform(), 255);
    picture->end();
    const Vec2 at = parent->convertToWorldSpace(cream->getPosition());
    // With "cream" at (512, 192) in a 1024 by 768 window the anchor becomes (0.5, 0.25). Placing
    // the sprite by that anchor later puts this same spot of the picture at the sprite's position.
    picture->getSprite()->setAnchorPoint({at.x / win.width, at.y / win.height});
    const engine::Size size = cream->getContentSize();
    picture->setContentSize(
        {size.width * TovoScreenFit::nodeScaleX(cream), size.height * TovoScreenFit::nodeScaleY(cream)});
    return picture;
}

// How much to stretch the picture so that the ice cream's captured size covers `to`;
// a picture without a size is shown as it is.
float coverScale(float to, float captured) { return captured > 0 ? to / captured : 1.0f; }
}  // namespace

// The cast drops the fraction: a layout scale of 0.75 gives 37.5 and so a radius of 37.
int ShowView::biteRadiusFor(float rootScale) { return static_cast<int>(rootScale * kBiteRadius); }

Node* ShowView::layoutChild(const char* name) {
    Node* layout = getUINode();
    return layout ? layout->getChildByName(name) : nullptr;
}

engine::RenderTexture* ShowView::savedPicture() const {
    if (standIn_) return standIn_.get();
    return TovoData::getInstance()->getSaveFace().get();
}

void ShowView::onRun() {
    auto background = loadLayout("show_bg.csb", ALIGN_CENTER, SCALE_BIG);
    setUIBgNode(background);
    TovoBgLayer::getInstance()->addChild(background);

    auto girl = TovoBaseView::create<ShowGirlView>();
    girlView_ = girl.get();
    addChild(girl);

    auto layout = loadLayout(kLayout, ALIGN_BOTTOM_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);

    if (Node* cream = layoutChild("cream")) {
        engine::RenderTexture* saved = TovoData::getInstance()->getSaveFace().get();
        engine::Image copy = saved ? saved->newImage() : engine::Image();
        // No picture, or one whose contents the drawing backend has lost: the girl eats
        // the layout's own ice cream instead of an empty plate.
        if (copy.empty()) {
            // The capture has to come before removeAllChildren below, which takes away the
            // layout's own ice cream that is being drawn here.
            standIn_ = captureCream(cream);
            if (standIn_) copy = standIn_->newImage();
        }
        cream->removeAllChildren();
        showSavedPicture(cream, std::move(copy));
    }

    // The label is set while "time" is still hidden, so the full count is already there when the
    // mouth button reveals it.
    setTimerText(kCountdownSeconds);
    Node* time = layoutChild("time");
    Node* zui = layoutChild("zui");
    if (time) time->setVisible(false);
    if (Node* again = layoutChild("again")) again->setVisible(false);
    if (zui) {
        zui->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::ScaleTo::create(0.5, 1.1f),
            engine::ScaleTo::create(0.5, 0.9f),
        })));
    }
    for (Node* lowered : {zui, time})
        if (lowered) lowered->setPositionY(lowered->getPositionY() - kButtonsDrop);
}

// A missing timer node or a child of another type ends as a null label, and the call then does
// nothing.
void ShowView::setTimerText(int seconds) {
    Node* time = layoutChild("time");
    if (auto* label = dynamic_cast<engine::BitmapLabel*>(time ? time->getChildByName("time") : nullptr))
        label->setString(std::to_string(seconds));
}

void ShowView::showSavedPicture(Node* cream, engine::Image copy) {
    engine::RenderTexture* saved = savedPicture();
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    if (!saved || !renderer || copy.empty()) return;
    // The texture is made from the pixels before they are moved into TovoEatManager at the end;
    // after the move this copy can no longer be relied on.
    RefPtr<engine::Texture> texture = renderer->createTexture(copy);
    if (!texture) return;
    auto sprite = engine::Sprite::createWithTexture(texture.get());
    // onAgain and onExit find the sprite by this name, so it must stay the same in all three
    // places.
    sprite->setName("RenderTexture");
    // The anchor marks where the ice cream stood in the window-sized picture, so setting the
    // sprite at the middle of "cream" lines the two up even though the picture is far larger than
    // the ice cream.
    if (engine::Sprite* savedSprite = saved->getSprite()) sprite->setAnchorPoint(savedSprite->getAnchorPoint());
    cream->addChild(sprite);
    const engine::Size area = cream->getContentSize();
    sprite->setPosition(area.width / 2, area.height / 2);
    const engine::Size captured = saved->getContentSize();
    // Each axis is scaled on its own. If "cream" is 400 wide in the layout and was captured 300
    // wide, the sprite is stretched by 400 / 300, about 1.33.
    sprite->setScale(coverScale(area.width, captured.width), coverScale(area.height, captured.height));
    TovoEatManager::getInstance()->setPicture(std::move(copy));
    TovoEatManager::getInstance()->setSprite(sprite.get());
}

bool ShowView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 at = touch->getLocation();
    Node* cream = layoutChild("cream");
    Node* time = layoutChild("time");
    // A visible timer means the mouth button has been tapped. Until then a touch on the ice cream
    // falls through to the button checks below.
    if (time && time->isVisible() && getIsClickNode(cream, at)) {
        if (ended_) return false;
        if (!started_) {
            // The flag keeps later bites from scheduling the countdown again; onAgain clears it
            // for the next try.
            started_ = true;
            // The first tick comes a second after the first bite.
            schedule([this](float dt) { update(dt); }, 1.0f, kRepeatForever, 0, kCountdownKey);
        }
        TovoEffectLayer::getInstance()->removeClickHead();
        // addChi ignores repeats, so quick bites do not restart the eating animation or its loop.
        if (girlView_) girlView_->addChi();
        setClickNode(cream);
        return true;
    }
    for (const char* name : {"again", "zui"}) {
        Node* button = layoutChild(name);
        if (!getIsClickNode(button, at)) continue;
        TovoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        setClickNode(button);
        return true;
    }
    return false;
}

void ShowView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    const std::string& name = clicked->getName();
    if (name == "cream") {
        // The bite is taken where the finger lifts, which after a drag may differ from where it
        // went down.
        onBite(touch);
    } else if (name == "again") {
        TovoEffectManager::getInstance()->playBigToSmall(clicked, nullptr);
        onAgain();
    } else if (name == "zui") {
        // Swapping the button for the timer is what opens the ice cream to bites, since
        // onTouchBegan checks that "time" is visible.
        clicked->setVisible(false);
        if (Node* time = layoutChild("time")) time->setVisible(true);
        TovoEffectLayer::getInstance()->addClickHead(layoutChild("cream"), HEAD_CENTER);
    }
}

void ShowView::onBite(engine::Touch* touch) {
    // A finger pressed before the time ran out and lifted after it takes no bite.
    if (ended_) return;
    Node* layout = getUINode();
    const Vec2 at = touch->getLocation();
    // The bite radius follows the layout's scale, so a hole keeps its proportion to the ice cream
    // on different window sizes.
    TovoEatManager::getInstance()->onClick(touch, biteRadiusFor(layout ? layout->getScale() : 1.0f));
    TovoEffectLayer::getInstance()->addParticle("canzha.plist", at);
    if (Node* flag = layoutChild("flag")) {
        // A marker's opacity doubles as its state: 255 is unbitten and 254 bitten, a difference
        // too small to see. One bite can mark several spots if the touch lies in more than one of
        // them.
        for (const auto& spot : flag->getChildren())
            if (spot->getOpacity() == kMarkerWhole && getIsClickNode(spot, at)) spot->setOpacity(kMarkerBitten);
    }
    if (!allSpotsBitten()) return;
    const engine::Size win = Director::getInstance()->getWinSize();
    TovoEffectLayer::getInstance()->addParticle("sanhua.plist", Vec2{win.width / 2, win.height / 2});
    TovoSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    if (Node* cream = layoutChild("cream")) cream->setVisible(false);
    if (girlView_) girlView_->addXiao();
    // Ending the try here also stops the countdown, so the crying face cannot follow the laugh.
    onEnd();
}

TovoNextMove ShowView::getNextMove() {
    // The two buttons come first because a visible one means no try is running: "zui" waits to
    // open one and "again" to restart one.
    for (const char* button : {"zui", "again"})
        if (Node* node = layoutChild(button); node && node->isVisible()) return {node};
    Node* time = layoutChild("time");
    if (ended_ || !time || !time->isVisible()) return {};
    if (Node* flag = layoutChild("flag"))
        for (const auto& spot : flag->getChildren())
            if (spot->getOpacity() == kMarkerWhole && spot->isVisible()) return {spot.get()};
    // With the timer showing and no spot left to point at, the ice cream itself is the move.
    return {layoutChild("cream")};
}

// A layout without "flag", or with no markers in it, counts as fully bitten, so the first bite
// wins there.
bool ShowView::allSpotsBitten() {
    Node* flag = layoutChild("flag");
    if (!flag) return true;
    for (const auto& spot : flag->getChildren())
        if (spot->getOpacity() == kMarkerWhole) return false;
    return true;
}

void ShowView::update(float) {
    // Counting from 9, the first tick shows 8 and the ninth reaches 0, which ends the try nine
    // seconds after the first touch on the ice cream.
    --countdown_;
    setTimerText(countdown_);
    if (countdown_ >= 1) return;
    if (girlView_) girlView_->addKu();
    onEnd();
}

void ShowView::onEnd() {
    if (Node* again = layoutChild("again")) again->setVisible(true);
    if (Node* time = layoutChild("time")) time->setVisible(false);
    unschedule(kCountdownKey);
    // This flag makes onBite drop a touch that began before the end and is lifted after it.
    ended_ = true;
}

void ShowView::onAgain() {
    setTimerText(kCountdownSeconds);
    Node* cream = layoutChild("cream");
    engine::RenderTexture* saved = savedPicture();
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    if (cream) cream->setVisible(true);
    auto* sprite = dynamic_cast<engine::Sprite*>(cream ? cream->getChildByName("RenderTexture") : nullptr);
    if (sprite && saved && renderer) {
        // Bites change only the copy held by TovoEatManager, so the source picture is still whole
        // and can be read afresh for each try.
        engine::Image copy = saved->newImage();
        if (RefPtr<engine::Texture> texture = copy.empty() ? nullptr : renderer->createTexture(copy)) {
            sprite->setTexture(texture.get());
            // The manager needs the new pixels together with the new texture; with the old ones
            // the next bite would bring back the holes of the last try.
            TovoEatManager::getInstance()->setPicture(std::move(copy));
            TovoEatManager::getInstance()->setSprite(sprite);
        }
    }
    if (Node* flag = layoutChild("flag"))
        for (const auto& spot : flag->getChildren()) spot->setOpacity(kMarkerWhole);
    // She is already laughing or crying when "again" appears, and both of those faces have stopped
    // the eating loop, which the craving face does not do itself.
    if (girlView_) girlView_->addChan();
    started_ = false;
    ended_ = false;
    countdown_ = kCountdownSeconds;
    if (Node* zui = layoutChild("zui")) zui->setVisible(true);
    if (Node* time = layoutChild("time")) time->setVisible(false);
    if (Node* again = layoutChild("again")) again->setVisible(false);
}

void ShowView::onExit() {
    unschedule(kCountdownKey);
    // The picture of the last try goes with the scene.
    if (Node* cream = layoutChild("cream"))
        if (auto* sprite = dynamic_cast<engine::Sprite*>(cream->getChildByName("RenderTexture")))
            TovoEatManager::getInstance()->release(sprite);
    SaveFaceView::onExit();
}

TovoScreen ShowView::screen() {
    // The second entry names the label "time" that lies inside the node "time", the one
    // setTimerText writes to.
    std::vector<TovoLayoutNodes> layoutNodes = {{kLayout, "", {std::begin(kLayoutNodes), std::end(kLayoutNodes)}},
                                                {kLayout, "time", {"time"}},
                                                {"show_bg.csb", "", {}}};
    for (const char* face : ShowGirlView::kFaceLayouts) layoutNodes.push_back({face, "", {}});
    return {.scene = SCENE_SHOW,
            .name = "show",
            .makeView = &tovoMakeView<ShowView>,
            .banner = true,
            .interstitial = true,
            .nextShown = false,
            .step = true,
            .shots = {{"show-ready"}, {"show-eating"}, {"show-won"}},
            .layoutNodes = layoutNodes,
            .pictures = {"fonts/show_time.png"}};
}
