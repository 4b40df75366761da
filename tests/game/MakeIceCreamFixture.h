#pragma once
// The soft-serve scene built on the manual clock, and the child's gestures on it: taps,
// drags from the panels, and the knife moved so that its blade (the drag image's top-left
// corner) runs along a line.
#include <gtest/gtest.h>

#include <string>

#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeIceCreamSelectNaiYouView.h"
#include "game/kitchen/MakeIceCreamView.h"
#include "game/kitchen/StepEndView.h"
#include "game/tools/TovoDropView.h"
#include "tests/support/GameFixture.h"

class MakeIceCreamFixture : public GameFixture {
protected:
    using Type = engine::InputEvent::Type;

    void SetUp() override {
        GameFixture::SetUp();
        data = TovoData::getInstance();
        TovoScreenManager::getInstance()->changeScene(SCENE_ICECREAM, false);
        scene = dynamic_cast<MakeIceCreamView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(scene, nullptr);
        tickSeconds(0.6);  // past the views' first half second, so sounds may play
    }

    // --- where things are ---
    engine::Node* front(const char* name) { return scene->getUINode()->getChildByName(name); }
    engine::Node* mix(const char* name) { return scene->getFuShiView()->getUINode()->getChildByName(name); }
    engine::Node* mixTool(const char* name) { return scene->getFuShiView()->getToolView()->toolNamed(name); }
    engine::Node* board(const char* name) { return scene->getShuiGuoView()->getUINode()->getChildByName(name); }
    engine::Node* fruitTool(const char* name) { return scene->getShuiGuoView()->getToolView()->toolNamed(name); }
    engine::Node* inside(const char* name) { return mix("kou")->getChildByName(name); }
    engine::Node* part(const char* fruit, const char* name) { return board(fruit)->getChildByName(name); }
    engine::Node* dash(const char* fruit, const char* line, int i) {
        return part(fruit, line)->getChildren()[static_cast<std::size_t>(i)];
    }
    static engine::Vec2 at(const engine::Node* node) { return scenario::centreOnScreen(node); }
    static bool shown(const engine::Node* node) { return scenario::isShown(node); }
    static std::string picture(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getPictureName() : "";
    }
    static engine::Node* dragImage() {
        return TovoEffectLayer::getInstance()->getChildByName(TovoDropView::kDragImageName);
    }
    int stepEnds() {
        int n = 0;
        for (const auto& child : scene->getChildren()) n += dynamic_cast<StepEndView*>(child.get()) ? 1 : 0;
        return n;
    }

    // --- gestures ---
    void tapAt(engine::Vec2 p) { tap(p); }
    void tapOn(const engine::Node* node) { tap(at(node)); }
    // Press, move in steps (one a frame), release.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 20) {
        touch(Type::TouchBegan, from);
        for (int i = 1; i <= steps; ++i) touch(Type::TouchMoved, from + (to - from) * (static_cast<float>(i) / steps));
        touch(Type::TouchEnded, to);
    }
    void dragOnto(const engine::Node* from, const engine::Node* to) { drag(at(from), at(to)); }

    // The knife held down (lifted by the caller); the finger follows `blades` so that the
    // blade passes each point in turn.
    void pickKnife() {
        const engine::Vec2 knife = at(fruitTool("dao"));
        touch(Type::TouchBegan, knife);
        touch(Type::TouchMoved, knife + engine::Vec2{0, 2});
        ASSERT_NE(dragImage(), nullptr);
        tickSeconds(0.45);  // the drag image's bounce is over: the blade stays where it is aimed
    }
    engine::Vec2 bladeOffset() {
        engine::Node* image = dragImage();
        const engine::Size size = image->getContentSize();
        return {-0.5f * size.width * image->getScaleX(), 0.5f * size.height * image->getScaleY()};
    }
    void bladeTo(engine::Vec2 point) { touch(Type::TouchMoved, point - bladeOffset()); }
    void bladeOver(const engine::Node* node) { bladeTo(at(node)); }
    void cutLine(const char* fruit, const char* line) {
        for (const auto& d : part(fruit, line)->getChildren()) bladeOver(d);
    }

    // --- stages ---
    void openMachine() { tapOn(front("kaikou")); }
    void pour(const char* name) { dragOnto(mixTool(name), mix(name)); }
    void pourAll() {
        for (const char* name : {"yan", "shui", "niunai"}) {
            pour(name);
            tickSeconds(0.4);
        }
        tickSeconds(2.0);
    }
    void layFruit(const char* name, int steps = 20) { drag(at(fruitTool(name)), at(board("anban")), steps); }
    // From the opening to the cut fruit's slices in the machine and the back button.
    void playToBackButton(const char* fruit) {
        openMachine();
        pourAll();
        tapOn(mixTool("shuiguopan"));
        layFruit(fruit);
        tickSeconds(0.6);
        pickKnife();
        cutLine(fruit, "xuxian1");
        tickSeconds(0.6);
        cutLine(fruit, "xuxian2");
        touch(Type::TouchEnded, at(fruitTool("dao")));
        tickSeconds(0.6);
        tickSeconds(0.7 * 4);
    }
    void placeCone() { dragOnto(front("dantongbtn"), front("dantong")); }
    void chooseFlavour(int flavour) {
        tapOn(front("naiyou"));
        engine::Node* popup = popupLayout();
        ASSERT_NE(popup, nullptr);
        for (const auto& child : popup->getChildren())
            if (child->getName() == "naiyou" && child->getTag() == flavour) tapOn(child);
        tapOn(popup->getChildByName("yes"));
    }
    engine::Node* popupLayout() {
        for (const auto& child : scene->getChildren())
            if (auto* popup = dynamic_cast<MakeIceCreamSelectNaiYouView*>(child.get())) return popup->getUINode();
        return nullptr;
    }

    TovoData* data = nullptr;
    MakeIceCreamView* scene = nullptr;
};
