#include "game/frame/TovoButtonLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/frame/TovoSingleton.h"
#include "game/frame/TovoSoundManager.h"

using engine::Director;
using engine::Vec2;

namespace {
constexpr const char* kClick = "click_btn.mp3";

// The HUD fits itself to the safe area as it would to a window of that size: clear of a
// phone's notch and rounded corners, and where the desktop has no insets, to the window.
engine::Rect hudArea() { return TovoScreenFit::area(TovoFitArea::SAFE); }
float smallScale() { return TovoScreenFit::smallScale(hudArea().size, kTovoDesignSize.width, kTovoDesignSize.height); }
// 160 design units below the top edge, measured at the scale that covers the area; on
// an area much wider than the design that is so low that the open column's last button
// (four steps down, about a step tall) would reach past the bottom edge, so there the HUD
// rises as far as the open column needs.
float hudY(float step, float margin) {
    const engine::Rect area = hudArea();
    const float cover = TovoScreenFit::bigScale(area.size, kTovoDesignSize.width, kTovoDesignSize.height);
    const float fromTop = area.getMaxY() - 160 * cover;
    const float columnNeeds = area.getMinY() + 4.5f * step + margin * smallScale();
    return std::max(fromTop, columnNeeds);
}
void playClick() { TovoSoundManager::getInstance()->onPlayEffect(kClick); }

// The column: each button's place in steps and its swing angle.
struct ColumnPlace {
    // Steps count from the settings button, x to the right and y upwards, so {0, -2} is two steps
    // below it and {0, 0} is right on it.
    float openX, openY, closedX, closedY, angle;
};
constexpr ColumnPlace kHomePlace{1, 0, 0, 0, 60};
constexpr ColumnPlace kMusicPlace{0, -1, 0, 0, -60};
constexpr ColumnPlace kSavePlace{0, -2, 0, 0, -60};
constexpr ColumnPlace kCommonPlace{0, -3, 0, 0, -60};
// Right below common when open: one step further down puts it past the bottom edge of
// every window wider than 4:3. Closed, it waits beside the settings button, in the
// corner's top row: two steps below it, it covered what the kitchen screens put at
// their left edge (the water's outline, the flour, the batter bowl) on 3:2 and 4:3 windows.
constexpr ColumnPlace kMoreGamesPlace{0, -4, 1, 0, -60};
}  // namespace

TovoButtonLayer* TovoButtonLayer::getInstance() {
    return tovoInstance<TovoButtonLayer>([](TovoButtonLayer* layer) { layer->onRun(); });
}
void TovoButtonLayer::reset() { tovoForgetInstance<TovoButtonLayer>(); }

// The menus own the items; the layer keeps plain pointers to them.
engine::RefPtr<engine::MenuItemImage> TovoButtonLayer::makeButton(const char* picture, engine::MenuItemImage*& slot,
                                                                 void (TovoButtonLayer::*callback)(engine::Ref*)) {
    // The same picture serves all three states, so a press does not change the button's look.
    auto item = engine::MenuItemImage::create(picture, picture, picture,
                                              [this, callback](engine::Ref* sender) { (this->*callback)(sender); });
    item->setScale(smallScale());
    slot = item.get();
    return item;
}

void TovoButtonLayer::onRun() {
    auto setOn = makeButton("mainbtn_set_on.png", setOn_, &TovoButtonLayer::onSetOn);
    auto setOff = makeButton("mainbtn_set_off.png", setOff_, &TovoButtonLayer::onSetOff);
    auto home = makeButton("mainbtn_home.png", home_, &TovoButtonLayer::onHome);
    auto musicOn = makeButton("mainbtn_music_on.png", musicOn_, &TovoButtonLayer::onMusicOff);
    auto musicOff = makeButton("mainbtn_music_off.png", musicOff_, &TovoButtonLayer::onMusicOn);
    auto next = makeButton("mainbtn_next.png", next_, &TovoButtonLayer::onNext);
    auto save = makeButton("mainbtn_save.png", save_, &TovoButtonLayer::onSave);
    auto common = makeButton("mainbtn_common.png", common_, &TovoButtonLayer::onCommon);
    setOn_->setPosition(0, 0);
    setOff_->setPosition(0, 0);

    auto buttonMenu = engine::Menu::create(home, musicOn, musicOff, save, common, setOn, setOff);
    buttonMenu_ = buttonMenu.get();
    addChild(buttonMenu);
    buttonMenu_->setPosition(0, 0);

    auto nextMenu = engine::Menu::create(next);
    addChild(nextMenu);
    nextMenu->setPosition(0, 0);
    placeButtons();

    if (engine::RefPtr<engine::Node> moreGames = tovoMakeMoreGamesButton()) {
        addChild(moreGames);
        moreGames_ = moreGames.get();
    }

    onSetOff(nullptr);
}

// The settings button in the area's top-left corner, the next button in its top-right
// one, both a margin in from the edges, at the area's scale.
void TovoButtonLayer::placeButtons() {
    placedIn_ = hudArea();
    const float scale = smallScale();
    for (engine::MenuItemImage* item : {setOn_, setOff_, home_, musicOn_, musicOff_, next_, save_, common_})
        item->setScale(scale);
    const float y = hudY(columnPosition(0, 1).y, margin_);
    buttonMenu_->setPosition(placedIn_.getMinX() + (setOn_->getContentSize().width / 2 + margin_) * setOn_->getScaleX(),
                             y);
    next_->setPosition(placedIn_.getMaxX() - (next_->getContentSize().width / 2 + margin_) * next_->getScaleX(), y);
    next_->stopAllActions();
    const float nextScale = next_->getScale();
    next_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(1.5, 0.8f * nextScale),
        engine::ScaleTo::create(1.5, 1.2f * nextScale),
    })));
}

// The device turned (the notch is on the other side now) or its bars came or went: the
// HUD takes its places in the new safe area, the panel closed, as after a change of screen.
void TovoButtonLayer::followSafeArea() {
    if (hudArea() == placedIn_) return;
    placeButtons();
    onSetOff(nullptr);
}

void TovoButtonLayer::onEnter() {
    followSafeArea();
    safeAreaHook_ = Director::getInstance()->addSafeAreaHook([this] { followSafeArea(); });
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    Layer::onEnter();
}

void TovoButtonLayer::onExit() {
    Director::getInstance()->removeSafeAreaHook(safeAreaHook_);
    safeAreaHook_ = 0;
    Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    Layer::onExit();
}

// While the panel is closed touches pass on to what lies below; while it is open a claimed touch
// closes it when the finger lifts.
bool TovoButtonLayer::onTouchBegan(engine::Touch*, engine::Event*) { return isPanelOpen(); }
void TovoButtonLayer::onTouchEnded(engine::Touch*, engine::Event*) { onSetOff(nullptr); }
// Open means the close button is on screen: a hidden HUD claims nothing.
bool TovoButtonLayer::isPanelOpen() const { return isVisible() && setOff_->isVisible(); }

Vec2 TovoButtonLayer::columnPosition(float stepsX, float stepsY) const {
    // One step is a button's width and margin after scaling: width 100 at scale 0.5 gives 55, so
    // the save button opens at (0, -110).
    const float step = (setOn_->getContentSize().width + margin_) * smallScale();
    return {stepsX * step, stepsY * step};
}

void TovoButtonLayer::moveColumnButton(engine::Node* button, Vec2 target, float angle, bool opening, bool hideAfter) {
    if (!button) return;
    // A fold still under way would otherwise go on pulling the button back and hide it after the
    // panel was opened again.
    button->stopAllActions();
    engine::RefPtr<engine::Action> move = engine::MoveTo::create(0.3, target);
    // Opening runs a little past the target and settles back; closing draws back a little before
    // it sets off.
    move = opening ? engine::RefPtr<engine::Action>(engine::EaseBackOut::create(move))
                   : engine::RefPtr<engine::Action>(engine::EaseBackIn::create(move));
    std::vector<engine::RefPtr<engine::Action>> steps{
        engine::Spawn::create({move, engine::RotateTo::create(0.3, angle)}),
        engine::RotateTo::create(0.1, 0),
    };
    // Hiding is the last step, after 0.3 s of moving and 0.1 s of turning upright, so the button
    // is seen folding in.
    if (hideAfter) steps.push_back(engine::Hide::create());
    button->runAction(engine::Sequence::create(std::move(steps)));
}

void TovoButtonLayer::onSetOn(engine::Ref*) {
    playClick();
    setOn_->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.15, 60), engine::RotateTo::create(0.15, 0), engine::Hide::create()}));
    // The 0.3 s wait matches the open button's two turns of 0.15 s, so one button replaces the
    // other. isPanelOpen() turns true only at that moment, not at the press.
    setOff_->runAction(engine::Sequence::create({engine::DelayTime::create(0.3), engine::Show::create()}));

    const bool soundOn = TovoSoundManager::getInstance()->getIsSoundOn();
    struct Entry { engine::Node* button; ColumnPlace place; bool shown; };
    const Entry column[] = {
        {home_, kHomePlace, true},     {musicOn_, kMusicPlace, soundOn}, {musicOff_, kMusicPlace, !soundOn},
        {save_, kSavePlace, true},     {common_, kCommonPlace, true},
    };
    for (const Entry& e : column) {
        e.button->stopAllActions();
        // A close leaves these buttons hidden, so they are shown again before they move. The music
        // pair shares one place, and the sound state picks which of the two appears.
        e.button->setVisible(e.shown);
        moveColumnButton(e.button, columnPosition(e.place.openX, e.place.openY), e.place.angle, true, false);
    }
    if (moreGames_) {
        moreGames_->stopAllActions();
        moreGames_->setVisible(true);
        // This button is a child of the layer, not of the menu, so the menu's position has to be
        // added to the offset.
        moveColumnButton(moreGames_, buttonMenu_->getPosition() + columnPosition(kMoreGamesPlace.openX, kMoreGamesPlace.openY),
                         kMoreGamesPlace.angle, true, false);
    }
}

void TovoButtonLayer::onSetOff(engine::Ref* sender) {
    if (sender) playClick();
    setOn_->runAction(engine::Sequence::create({engine::DelayTime::create(0.3), engine::Show::create()}));
    setOff_->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.15, 60), engine::RotateTo::create(0.15, 0), engine::Hide::create()}));

    struct Entry { engine::Node* button; ColumnPlace place; };
    // Both music buttons are folded, whichever is showing, so a switch made while the panel was
    // open needs no special case.
    const Entry column[] = {{home_, kHomePlace}, {musicOn_, kMusicPlace}, {musicOff_, kMusicPlace},
                            {save_, kSavePlace}, {common_, kCommonPlace}};
    for (const Entry& e : column)
        moveColumnButton(e.button, columnPosition(e.place.closedX, e.place.closedY), e.place.angle, false, true);
    if (moreGames_) {
        // It is not hidden at the end: with the panel closed it rests two steps below the settings
        // button.
        moveColumnButton(moreGames_,
                         buttonMenu_->getPosition() + columnPosition(kMoreGamesPlace.closedX, kMoreGamesPlace.closedY),
                         kMoreGamesPlace.angle, false, false);
    }
}

void TovoButtonLayer::changeScene() {
    // Reads the manager's current scene, so the manager must have moved on before this is called.
    // A scene without an entry hides both the HUD and the next button.
    const TovoScreen* screen = tovoFindScreen(TovoScreenManager::getInstance()->getCurrentScene());
    setVisible(screen && screen->hud);
    next_->setVisible(screen && screen->nextShown);
    onSetOff(nullptr);
}

void TovoButtonLayer::onNextVisible(bool visible) {
    next_->setVisible(visible);
    // Only showing the button brings the stars and the sound; changeScene sets its visibility
    // without either.
    if (!visible) return;
    TovoEffectLayer::getInstance()->addParticle("xiaoxing.plist", next_);
    TovoSoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

void TovoButtonLayer::onHome(engine::Ref*) {
    onSetOff(nullptr);
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    playClick();
}

void TovoButtonLayer::onNext(engine::Ref*) {
    onSetOff(nullptr);
    const int following = tovoNextStep(TovoScreenManager::getInstance()->getCurrentScene());
    if (following) TovoScreenManager::getInstance()->changeScene(following, true);
    playClick();
}

void TovoButtonLayer::onSave(engine::Ref*) {
    onSetOff(nullptr);
    // The dialog captures the scene while it is built, before it is on screen.
    if (engine::RefPtr<TovoBaseView> dialog = tovoMakePrintScreenView())
        TovoUiLayer::getInstance()->addHideBannerUI(dialog.get());
    playClick();
}

void TovoButtonLayer::onCommon(engine::Ref*) {
    onSetOff(nullptr);
    // The parents' corner, behind the parents' gate; from there the host shows the page.
    TovoParentsGate::ask([] { tovoOpenParentsPanel(&TovoSDKManager::showCommon); });
    playClick();
}

void TovoButtonLayer::onMusicOff(engine::Ref*) {
    playClick();
    TovoSoundManager::getInstance()->onStopSound();
    // The pair lies in one place, so swapping visibility is enough; the next opening chooses again
    // from getIsSoundOn().
    musicOff_->setVisible(true);
    musicOn_->setVisible(false);
}

void TovoButtonLayer::onMusicOn(engine::Ref*) {
    playClick();
    TovoSoundManager::getInstance()->onPlaySound();
    musicOn_->setVisible(true);
    musicOff_->setVisible(false);
}

engine::Node* TovoButtonLayer::getNextButton() const { return next_; }

std::vector<engine::Node*> TovoButtonLayer::getButtons() const {
    std::vector<engine::Node*> buttons{setOn_, setOff_, home_, musicOn_, musicOff_, save_, common_, next_};
    if (moreGames_) buttons.push_back(moreGames_);
    return buttons;
}
