// Sprites from files and textures, missing pictures, and the texture cache's purge.
#include <memory>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

using SpriteTest = HeadlessFixture;

// Two sprites ask for the same missing file and a frame is drawn, all while stderr is captured, so
// a second log line from any of these steps would be counted.
TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
    ::testing::internal::CaptureStderr();
    auto first = Sprite::create("no_such_picture.png");
    auto second = Sprite::create("no_such_picture.png");
    scene->addChild(first.get());
    const Image shot = frame();
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTexture(), nullptr);
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    // The name is kept although no texture was loaded, so the sprite can still tell which picture
    // it lacks.
    EXPECT_EQ(first->getPictureName(), "no_such_picture.png");
    std::size_t mentions = 0;
    // Searching on from one place past the last match counts each mention, so a line that names
    // the file twice would fail as well.
    for (std::size_t at = log.find("no_such_picture.png"); at != std::string::npos;
         at = log.find("no_such_picture.png", at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u) << log;
    // Opaque black is the bare background: the empty sprite drew nothing and did not stop the
    // frame.
    EXPECT_EQ(at(shot, 0, 0), (Color4B{0, 0, 0, 255}));
}

TEST_F(SpriteTest, SettingATextureTakesItsSizeAndName) {
    const std::string wide = writePicture("wide.png", solid(30, 10, {255, 0, 0, 255}));
    const std::string tall = writePicture("tall.png", solid(8, 40, {0, 255, 0, 255}));
    auto sprite = Sprite::create(wide);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    sprite->setTexture(tall);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 40));
    EXPECT_EQ(sprite->getPictureName(), tall);

    // A texture made in memory has no file behind it, so the sprite takes its size and forgets the
    // name of the picture before.
    auto texture = renderer().createTexture(solid(12, 6, {0, 0, 255, 255}));
    sprite->setTexture(texture.get());
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    EXPECT_EQ(sprite->getPictureName(), "");
    EXPECT_EQ(Sprite::createWithTexture(texture.get())->getContentSize(), Size(12, 6));

    // The cast picks the overload that takes a texture and not the one that takes a name. A null
    // texture is allowed and brings the size back to zero.
    sprite->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, CacheSharesTexturesAndPurgeKeepsOnlyThoseInUse) {
    const std::string kept = writePicture("kept.png", solid(4, 4, {255, 255, 255, 255}));
    const std::string dropped = writePicture("dropped.png", solid(4, 4, {255, 255, 255, 255}));
    TextureCache* cache = TextureCache::getInstance();
    auto user = Sprite::create(kept);
    EXPECT_EQ(cache->addImage(kept).get(), user->getTexture());
    { auto passing = Sprite::create(dropped); }
    // The second sprite is already gone, yet its picture still counts: the cache holds textures
    // itself until a purge.
    ASSERT_EQ(cache->getTextureCount(), 2u);

    // The purge tells the two apart by who else holds them: a living sprite uses the first, while
    // the second is held by the cache alone.
    director()->purgeCachedData();
    EXPECT_NE(cache->getTextureForKey(kept), nullptr);
    EXPECT_EQ(cache->getTextureForKey(dropped), nullptr);

    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_NE(user->getTexture(), nullptr);  // the sprite still owns its picture
}

TEST_F(SpriteTest, OpaquePicturesAreMarkedSoTheyDrawWithoutBlending) {
    auto opaque = renderer().createTexture(solid(2, 2, {10, 20, 30, 255}));
    Image holed = solid(2, 2, {10, 20, 30, 255});
    // One clear pixel out of four is enough to make the whole texture need blending.
    put(holed, 1, 1, {0, 0, 0, 0});
    auto translucent = renderer().createTexture(holed);
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(translucent->isOpaque());
}

// Uses no fixture, because the test has to destroy the platform itself while a texture and a
// sprite are still alive.
TEST(SpriteLifetimeTest, TexturesOutlivingThePlatformAreHarmless) {
    auto platform = std::make_unique<sdl::Platform>();
    sdl::PlatformConfig config;
    config.windowSize = {32, 32};
    config.headless = true;
    ASSERT_TRUE(platform->init(config, nullptr));
    RefPtr<Texture> texture = platform->renderer()->createTexture(HeadlessFixture::solid(4, 4, {255, 255, 255, 255}));
    auto sprite = Sprite::createWithTexture(texture.get());
    platform.reset();
    // The director must let go of the renderer when the platform goes, or it would be left with a
    // dangling pointer.
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    // Released after SDL has gone: must not reach into SDL.
    sprite.reset();
    texture.reset();
}

}  // namespace
