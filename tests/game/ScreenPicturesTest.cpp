// The pictures the switcher reads ahead for a screen: taken from the screen's layouts and
// picture families, every one a picture of the asset tree, and a good share of what the
// screen's build then loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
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

}  // namespace
