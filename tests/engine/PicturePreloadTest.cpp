// Pictures read ahead on worker threads: a preloaded picture draws exactly as one read when
// it is needed, a batch can be cancelled or replaced at any moment, and a missing picture is
// still reported once, when it is asked for.
#include <fstream>

#include <sched.h>

#include "engine/render/PicturePreloader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

class PicturePreloadTest : public HeadlessFixture {
protected:
    // Distinct pictures, so a mix-up between them shows.
    std::vector<std::string> writeMany(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            Image image = solid(30 + i, 20, {static_cast<std::uint8_t>(i * 20), 80, 160, 255});
            put(image, i % 20, 3, {255, 255, 0, 128});
            names.push_back(writePicture("many" + std::to_string(i) + ".png", image));
        }
        return names;
    }
    // What `name` draws as, alone at the window's centre.
    Image drawn(const std::string& name) {
        scene->removeAllChildren();
        auto sprite = Sprite::create(name);
        sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(sprite.get());
        return frame();
    }
};

TEST_F(PicturePreloadTest, APreloadedPictureDrawsExactlyAsOneReadWhenNeeded) {
    const std::vector<std::string> names = writeMany(6);
    std::vector<Image> plain;
    for (const std::string& name : names) plain.push_back(drawn(name));
    scene->removeAllChildren();
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->preload(names);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(same(drawn(names[i]), plain[i])) << names[i];
    EXPECT_EQ(TextureCache::getInstance()->getPreloadPending(), 0u);
}

TEST_F(PicturePreloadTest, CancellingOrReplacingABatchAtOnceLeavesEveryPictureLoadable) {
    const std::vector<std::string> names = writeMany(12);
    TextureCache* cache = TextureCache::getInstance();
    cache->preload(names);
    cache->cancelPreload();
    EXPECT_EQ(cache->getPreloadPending(), 0u);
    cache->preload(names);
    cache->preload({names[0], names[1]});  // the player switched again
    EXPECT_LE(cache->getPreloadPending(), 2u);
    for (const std::string& name : names) EXPECT_NE(cache->addImage(name), nullptr) << name;
    cache->preload(names);  // loaded already: nothing to read
    EXPECT_EQ(cache->getPreloadPending(), 0u);
}

TEST_F(PicturePreloadTest, AMissingPictureIsReportedOnceWhenAskedFor) {
    TextureCache* cache = TextureCache::getInstance();
    ::testing::internal::CaptureStderr();
    cache->preload({"nowhere.png"});
    const std::string atPreload = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
    EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
    const std::string atUse = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(atPreload, "");
    EXPECT_EQ(atUse, "missing picture: nowhere.png\n");
}

// While the loading picture shows, the pictures the build takes for certain become textures a
// window's worth a frame; the build then finds them made, drawing as a plain read does. Those
// it may take, or that cannot be read, are left to the build.
TEST_F(PicturePreloadTest, TexturesMadeBeforeTheBuildDrawAsTheBuildsOwn) {
    const std::vector<std::string> names = writeMany(6);
    std::vector<Image> plain;
    for (const std::string& name : names) plain.push_back(drawn(name));
    scene->removeAllChildren();
    std::ofstream((scratch / "broken.png").string()) << "not a picture";
    TextureCache* cache = TextureCache::getInstance();
    cache->removeAllTextures();
    cache->preload({names[0], names[1], names[2], names[3], "broken.png"}, {names[4], names[5]});
    cache->settlePreload();
    // A budget smaller than one picture still makes one each call; after the first, a picture
    // is made only if it fits what is left (the second is 31 x 20, the third 32 x 20).
    EXPECT_GT(cache->makeReadTextures(1), 0u);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->makeReadTextures(2 * 31 * 20 * 4), 31u * 20 * 4);
    EXPECT_EQ(cache->getTextureCount(), 2u);
    EXPECT_GT(cache->makeReadTextures(static_cast<std::size_t>(-1)), 0u);
    EXPECT_EQ(cache->getTextureCount(), 4u);
    EXPECT_EQ(cache->makeReadTextures(static_cast<std::size_t>(-1)), 0u);  // nothing left ready
    for (int i = 0; i < 4; ++i) EXPECT_NE(cache->getTextureForKey(names[i]), nullptr) << names[i];
    for (int i : {4, 5}) EXPECT_EQ(cache->getTextureForKey(names[i]), nullptr) << names[i];
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(same(drawn(names[i]), plain[i])) << names[i];
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read picture broken.png"), std::string::npos);
}

// A file that is not a picture fails when it is used, as a plain read would.
TEST_F(PicturePreloadTest, AnUnreadablePictureFailsWhenUsed) {
    std::ofstream((scratch / "broken.png").string()) << "not a picture";
    TextureCache* cache = TextureCache::getInstance();
    cache->preload({"broken.png"});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read picture broken.png"), std::string::npos);
}

// Room for one of those the build may take: what the last build after the same lists took is
// read first.
TEST_F(PicturePreloadTest, WhatTheLastBuildTookIsReadFirst) {
    TextureCache* cache = TextureCache::getInstance();
    cache->setDesignSize({kWidth, kHeight});  // pictures at their own size; two windows of room
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(writePicture("big" + std::to_string(i) + ".png", solid(300, 200, {9, 9, 9, 255})));
    names.push_back(writePicture("wanted.png", solid(250, 200, {200, 9, 9, 255})));
    constexpr std::size_t kBig = 300 * 200 * 4, kWanted = 250 * 200 * 4;
    cache->preload({}, names);
    cache->settlePreload();
    EXPECT_EQ(cache->getPreloadHeldBytes(), kBig);  // the first, in the list's order
    ASSERT_NE(cache->addImage("wanted.png"), nullptr);  // the build wanted the last
    cache->cancelPreload();
    cache->removeAllTextures();
    cache->preload({}, names);
    cache->settlePreload();
    EXPECT_EQ(cache->getPreloadHeldBytes(), kWanted);
    cache->reset();  // forgets what builds took
    cache->setDesignSize({kWidth, kHeight});
    cache->preload({}, names);
    cache->settlePreload();
    EXPECT_EQ(cache->getPreloadHeldBytes(), kBig);
}

// The budget: what the workers read and nobody took, with what they are reading, stays within
// it; they go on as pictures are taken, and what they never reached the taker reads itself.
class PicturePreloadBudgetTest : public PicturePreloadTest {
protected:
    // Same-sized distinct pictures of kBytes each, as jobs at their own scale that the build
    // may take (`maybe`) or takes.
    std::vector<PicturePreloader::Job> jobs(int count, bool maybe = true) {
        std::vector<PicturePreloader::Job> out;
        for (int i = 0; i < count; ++i) {
            Image image = solid(16, 16, {static_cast<std::uint8_t>(i * 30), 40, 90, 255});
            const std::string name = writePicture("budget" + std::to_string(i) + ".png", image);
            out.push_back({name, (scratch / name).string(), 1, 1, maybe});
        }
        return out;
    }
    static constexpr std::size_t kBytes = 16 * 16 * 4;
    static std::uint8_t red(const PictureRead& read) { return read.image->getData()[0]; }
};

TEST_F(PicturePreloadBudgetTest, AWorkerReadsAheadOnlyWhileTheUntakenPicturesFitTheBudget) {
    const auto batch = jobs(6);
    PicturePreloader preloader(1);
    EXPECT_EQ(PicturePreloader::readingBytes(batch[0]), kBytes);  // decoded at its own scale
    // Room for two and a half: a third would not fit.
    preloader.start(batch, kBytes * 5 / 2);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), 2 * kBytes);
    EXPECT_EQ(red(*preloader.take(batch[0])), 0);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), 2 * kBytes);  // the third read in the room the first left
    // The last one, never reached, is read by the taker; every picture comes out as its own.
    for (int i : {5, 1, 2, 3, 4}) {
        std::optional<PictureRead> read = preloader.take(batch[i]);
        ASSERT_TRUE(read && read->image) << i;
        EXPECT_EQ(red(*read), i * 30) << i;
    }
    EXPECT_EQ(preloader.heldBytes(), 0u);
    EXPECT_EQ(preloader.pending(), 0u);
}

TEST_F(PicturePreloadBudgetTest, CancellingFreesWorkersWaitingForRoom) {
    const auto batch = jobs(8);
    PicturePreloader preloader(3);
    preloader.start(batch, kBytes);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), kBytes);  // three workers, room for one
    preloader.cancel();
    EXPECT_EQ(preloader.heldBytes(), 0u);
    EXPECT_FALSE(preloader.take(batch[0]).has_value());
    preloader.start(batch, kBytes);  // a new batch over waiting workers, and the destructor after
}

// What the build takes is read whatever it holds; the budget is for what it may take, after.
TEST_F(PicturePreloadBudgetTest, WhatTheBuildTakesIsReadWhateverTheBudget) {
    std::vector<PicturePreloader::Job> batch = jobs(6);
    for (int i = 0; i < 3; ++i) batch[i].maybe = false;
    PicturePreloader preloader(2);
    preloader.start(batch, kBytes);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), 4 * kBytes);  // the three taken for certain and one more
    for (int i = 0; i < 6; ++i) EXPECT_EQ(red(*preloader.take(batch[i])), i * 30) << i;
}

// A picture larger than the whole budget is still read ahead, alone.
TEST_F(PicturePreloadBudgetTest, APictureLargerThanTheBudgetIsReadAlone) {
    const auto batch = jobs(3);
    PicturePreloader preloader(2);
    preloader.start(batch, kBytes / 4);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), kBytes);
    EXPECT_EQ(red(*preloader.take(batch[0])), 0);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), kBytes);
}

// What a read takes, from the header: the decoded pixels, and the resampled ones when the
// scale differs; nothing for a file that is not a PNG.
TEST_F(PicturePreloadBudgetTest, AReadTakesTheDecodedAndTheResampledPixels) {
    std::vector<PicturePreloader::Job> batch = jobs(1);
    batch[0].density = 2;
    batch[0].scale = 3;  // 16 x 16 at 2 per point -> 24 x 24
    EXPECT_EQ(PicturePreloader::readingBytes(batch[0]), kBytes + 24 * 24 * 4);
    std::ofstream((scratch / "text.png").string()) << "not a picture at all, but long enough";
    EXPECT_EQ(PicturePreloader::readingBytes({"text.png", (scratch / "text.png").string(), 1, 1}), 0u);
    EXPECT_EQ(PicturePreloader::readingBytes({"gone.png", (scratch / "gone.png").string(), 1, 1}), 0u);
}

// A process pinned to some cores (a container, taskset) reads with threads for those, not
// for every core of the machine.
TEST(PicturePreloaderCores, TheCoresCountedAreThoseThisProcessMayRunOn) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(PicturePreloader::usableCores(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(PicturePreloader::usableCores(), CPU_COUNT(&before));
}

}  // namespace
