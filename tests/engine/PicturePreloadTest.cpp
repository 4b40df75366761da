// Pictures read ahead on worker threads: a preloaded picture draws exactly as one read when
// it is needed, a batch can be cancelled or replaced at any moment, and a missing picture is
// still reported once, when it is asked for.
#include <cstring>
#include <fstream>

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
    static bool same(const Image& a, const Image& b) {
        return a.getDataSize() == b.getDataSize() && std::memcmp(a.getData(), b.getData(), a.getDataSize()) == 0;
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

// A file that is not a picture fails when it is used, as a plain read would.
TEST_F(PicturePreloadTest, AnUnreadablePictureFailsWhenUsed) {
    std::ofstream((scratch / "broken.png").string()) << "not a picture";
    TextureCache* cache = TextureCache::getInstance();
    cache->preload({"broken.png"});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read picture broken.png"), std::string::npos);
}

// The budget: a worker stops reading ahead while what it read and nobody took holds the
// budget, goes on as pictures are taken, and what it never reached the taker reads itself.
class PicturePreloadBudgetTest : public PicturePreloadTest {
protected:
    // Same-sized distinct pictures of kBytes each, as jobs at their own scale.
    std::vector<PicturePreloader::Job> jobs(int count) {
        std::vector<PicturePreloader::Job> out;
        for (int i = 0; i < count; ++i) {
            Image image = solid(16, 16, {static_cast<std::uint8_t>(i * 30), 40, 90, 255});
            const std::string name = writePicture("budget" + std::to_string(i) + ".png", image);
            out.push_back({name, (scratch / name).string(), 1, 1});
        }
        return out;
    }
    static constexpr std::size_t kBytes = 16 * 16 * 4;
    static std::uint8_t red(const PictureRead& read) { return read.image->getData()[0]; }
};

TEST_F(PicturePreloadBudgetTest, AWorkerReadsAheadOnlyWhileTheUntakenPicturesFitTheBudget) {
    const auto batch = jobs(6);
    PicturePreloader preloader(1);
    // Room for two and a half: it starts a third while two are held, then waits.
    preloader.start(batch, kBytes * 5 / 2);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), 3 * kBytes);
    EXPECT_EQ(red(*preloader.take(batch[0])), 0);
    preloader.settle();
    EXPECT_EQ(preloader.heldBytes(), 3 * kBytes);  // the fourth read in the room the first left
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
    EXPECT_GE(preloader.heldBytes(), kBytes);
    EXPECT_LE(preloader.heldBytes(), 3 * kBytes);  // each worker may have started one
    preloader.cancel();
    EXPECT_EQ(preloader.heldBytes(), 0u);
    EXPECT_FALSE(preloader.take(batch[0]).has_value());
    preloader.start(batch, kBytes);  // a new batch over waiting workers, and the destructor after
}

}  // namespace
