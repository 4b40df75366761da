// Every layout of every screen shows only pictures that exist: the layouts each screen's
// views load on arrival and on the way to each of its reference moments (views record
// what they load), those whose nodes the screens look up (popups, animations) and the
// promotion panels'.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoAssets.h"
#include "tests/support/GameFixture.h"
#include "tests/reference/ShotScripts.h"

namespace {

void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    visit(node);
    for (const auto& child : node->getChildren()) walk(child, visit);
}

// Sprites need the renderer to load their pictures, so the game is brought up.
class ScreenLayoutsTest : public GameFixture {
protected:
    // What every view now in the scene has loaded.
    void collectLoaded() {
        walk(engine::Director::getInstance()->getRunningScene(), [this](engine::Node* node) {
            if (auto* view = dynamic_cast<TovoBaseView*>(node))
                layouts.insert(view->getLoadedLayouts().begin(), view->getLoadedLayouts().end());
        });
    }
    void arriveAt(const TovoScreen& screen) {
        // A moment may end in a dialog: the back key closes it, as a child would.
        while (TovoDialogStack::getInstance()->back()) tickSeconds(0.6);
        TovoScreenManager::getInstance()->changeScene(screen.scene, true);
        tickSeconds(1.3);
        collectLoaded();
    }

    std::set<std::string> layouts;
};

TEST_F(ScreenLayoutsTest, EveryPictureOfEveryLayoutOfEveryScreenExists) {
    for (const TovoScreen& screen : tovoScreens()) {
        for (const TovoLayoutNodes& nodes : screen.layoutNodes) layouts.insert(nodes.layout);
        if (!screen.makeView) continue;
        arriveAt(screen);
        for (const TovoScreenShot& shot : screen.shots) {
            const std::string script = shot.fromLaunch ? "" : golden::shotScript(shot.name);
            if (script.empty()) continue;
            arriveAt(screen);
            ASSERT_EQ(play(script), 0) << shot.name;
            collectLoaded();
        }
    }
    for (const TovoLayoutNodes& nodes : promoLayoutNodes()) layouts.insert(nodes.layout);
    // The panels the title opens: the list of more games and the exit dialog.
    const engine::RefPtr<TovoBaseView> panels[] = {TovoBaseView::create<AppView>(), tovoMakeExitDialog()};
    for (const engine::RefPtr<TovoBaseView>& panel : panels) {
        ASSERT_NE(panel, nullptr);
        layouts.insert(panel->getLoadedLayouts().begin(), panel->getLoadedLayouts().end());
    }

    // At least the layouts of the screens whose pictures were checked one by one before.
    for (const char* expected :
         {"dress.csb", "dress_ui.csb", "dress_bg.csb", "makecone_bg.csb", "makecone.csb", "makecone_pro.csb",
          "makecone_selectcone.csb", "makecone_selectcarton.csb", "makecone_fail.csb", "makecone_shaozi_animate.csb",
          "makecone_daomianhu_animate.csb", "apps/apps_bj_heng.csb"})
        EXPECT_TRUE(layouts.count(expected)) << expected << " was never loaded";

    for (const std::string& layout : layouts) {
        std::string error;
        auto doc = engine::LayoutReader::load(layout, &error);
        ASSERT_TRUE(doc) << error;
        int pictures = 0;
        walk(doc->root, [&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (!sprite || sprite->getPictureName().empty()) return;
            ++pictures;
            EXPECT_NE(sprite->getTexture(), nullptr) << layout << ": " << sprite->getPictureName() << " is missing";
        });
        EXPECT_GT(pictures, 0) << layout << " shows no picture";
    }
}

}  // namespace
