// The pictures the switcher reads ahead for a screen: taken from the screen's layouts and
// picture families, every one a picture of the asset tree, and a good share of what the
// screen's build then loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenPictures.h"
#include "game/frame/TovoScreenTable.h"
#include "tests/support/GameFixture.h"

namespace {

class ScreenPicturesTest : public CleanGameTest {
protected:
    void SetUp() override {
        const char* assets = std::getenv("CONE_ASSETS");
        ASSERT_NE(assets, nullptr) << "CONE_ASSETS names the runtime asset tree";
        engine::FileUtils::getInstance()->setDefaultPath(assets);
        for (const char* path : {"common", "sound", "particle"}) engine::FileUtils::getInstance()->addSearchPath(path);
    }
};

TEST_F(ScreenPicturesTest, EveryScreenWithLayoutsListsOnlyPicturesThatExist) {
    for (const TovoScreen& screen : tovoScreens()) {
        const std::vector<std::string> pictures = tovoScreenPictures(screen);
        if (!screen.layoutNodes.empty()) {
            EXPECT_FALSE(pictures.empty()) << screen.name;
        }
        for (const std::string& picture : pictures)
            EXPECT_FALSE(engine::FileUtils::getInstance()->fullPathForFilename(picture).empty())
                << screen.name << ": " << picture;
    }
}

TEST_F(ScreenPicturesTest, APictureIsListedOnce) {
    for (const TovoScreen& screen : tovoScreens()) {
        const std::vector<std::string> pictures = tovoScreenPictures(screen);
        const std::set<std::string> unique(pictures.begin(), pictures.end());
        EXPECT_EQ(unique.size(), pictures.size()) << screen.name;
    }
}

// The list is what the switcher reads ahead; a picture a screen's build loads that is not on
// it is read on the main thread while the loading picture should be showing.
class ScreenBuildPicturesTest : public GameFixture {};

TEST_F(ScreenBuildPicturesTest, EveryPictureAScreensBuildLoadsIsOnItsList) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const TovoScreen& screen : tovoScreens()) {
        if (!screen.makeView) continue;
        // From a screen with nothing of its own, so only what every screen shares is held.
        TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        tickSeconds(0.1);
        cache->removeUnusedTextures();
        const std::vector<std::string> before = cache->getNames();
        const std::set<std::string> shared(before.begin(), before.end());
        const std::vector<std::string> listed = tovoScreenPictures(screen);
        const std::set<std::string> onList(listed.begin(), listed.end());

        TovoScreenManager::getInstance()->changeScene(screen.scene, false);
        tickSeconds(0.1);
        for (const std::string& name : cache->getNames())
            EXPECT_TRUE(shared.count(name) || onList.count(name)) << screen.name << " builds with " << name;
    }
}

}  // namespace
