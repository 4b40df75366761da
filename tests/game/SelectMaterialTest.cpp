// The selection step ends only when all six places are filled, even with a layout that
// lost its places.
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/SelectMaterialView.h"
#include "tests/support/GameFixture.h"

namespace {

// Drags ingredients on the selection screen and checks when the next button shows. SetUp switches
// to the screen and fetches its view, then each test plays a script whose expect lines do the
// checking, with 0 as the result wanted from the run.
class SelectMaterialTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
        view = dynamic_cast<SelectMaterialView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
    }
    int play(const std::string& text) {
        ScenarioRunner runner(ScenarioHooks{});
        runner.setEcho(false);
        return runner.runText(text);
    }
    SelectMaterialView* view = nullptr;
};

TEST_F(SelectMaterialTest, ALayoutWithoutItsPlacesNeverCompletesTheStep) {
    // Emptied after the view was built, so the drags that follow work on a screen whose places
    // have gone.
    view->getUINode()->removeAllChildren();
    EXPECT_EQ(play("drag tool/*/qiaokeli to 500 400\nwait 0.5\ndrag tool/*/shui to 300 300\nwait 0.5\n"
                   "expect hidden @mainbtn_next.png\n"),
              0);
}

TEST_F(SelectMaterialTest, FiveOfSixPlacesLeaveNextHidden) {
    // The same script goes on from five places to the sixth, so the button's change can only
    // follow from jidan2.
    EXPECT_EQ(play("drag tool/*/shui to root/shui\nwait 0.4\ndrag tool/*/niunai to root/niunai\nwait 0.4\n"
                   "drag tool/*/suda to root/suda\nwait 0.4\ndrag tool/*/tang to root/tang\nwait 0.4\n"
                   "drag tool/*/jidan1 to root/jidan1\nwait 0.4\nexpect hidden @mainbtn_next.png\n"
                   "drag tool/*/jidan2 to root/jidan2\nexpect visible @mainbtn_next.png\n"),
              0);
}

}  // namespace
