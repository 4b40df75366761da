/*
 * Checks the process-wide game state kept by TovoData: its launch defaults, the independence of
 * its fields and its shared ownership of the saved picture. The small data() helper fetches the
 * same singleton for each check, so a value written in one statement is read back through a fresh
 * lookup. The picture test combines reference counts with a texture that raises a flag on
 * destruction, which shows both who holds it and when it dies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/RenderTexture.h"
#include "game/frame/TovoData.h"
#include "tests/support/GameFixture.h"

namespace {

TovoData* data() { return TovoData::getInstance(); }

// A picture that tells when it is destroyed.
class ProbeTexture : public engine::RenderTexture {
public:
    // The flag is written from the destructor, so the bool must outlive the last reference to the
    // texture, including one held by the game state.
    explicit ProbeTexture(bool* destroyed) : destroyed_(destroyed) {}
    ~ProbeTexture() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

// The state lives for the process: each test leaves it at the launch defaults.
class TovoDataTest : public CleanGameTest {};

}  // namespace

TEST_F(TovoDataTest, FreshLaunchStartsFromTheDefaults) {
    EXPECT_FALSE(data()->getFirstHome());
    EXPECT_EQ(data()->getDanTongNum(), 1);
    EXPECT_EQ(data()->getDanTongZhiNum(), 1);
    EXPECT_EQ(data()->getShuiGuoNum(), 1);
    EXPECT_EQ(data()->getNaiYouNum(), 1);
    EXPECT_EQ(data()->getDressTangGuoNum(), 0);
    EXPECT_EQ(data()->getDressShuiGuoNum(), 0);
    EXPECT_EQ(data()->getDressQiaoKeLiNum(), 0);
    EXPECT_FALSE(data()->getSaveFace());
    EXPECT_FALSE(data()->getBannerVisible());
    EXPECT_EQ(TovoData::getInstance(), data());
}

// Each choice has its own field: writing one must leave every other one alone.
TEST_F(TovoDataTest, EachChoiceIsKeptApartFromTheOthers) {
    struct Field {
        const char* name;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const std::vector<Field> fields = {
        {"DanTongNum", [](int v) { data()->setDanTongNum(v); }, [] { return data()->getDanTongNum(); }},
        {"DanTongZhiNum", [](int v) { data()->setDanTongZhiNum(v); }, [] { return data()->getDanTongZhiNum(); }},
        {"ShuiGuoNum", [](int v) { data()->setShuiGuoNum(v); }, [] { return data()->getShuiGuoNum(); }},
        {"NaiYouNum", [](int v) { data()->setNaiYouNum(v); }, [] { return data()->getNaiYouNum(); }},
        {"DressTangGuoNum", [](int v) { data()->setDressTangGuoNum(v); }, [] { return data()->getDressTangGuoNum(); }},
        {"DressShuiGuoNum", [](int v) { data()->setDressShuiGuoNum(v); }, [] { return data()->getDressShuiGuoNum(); }},
        {"DressQiaoKeLiNum", [](int v) { data()->setDressQiaoKeLiNum(v); }, [] { return data()->getDressQiaoKeLiNum(); }},
    };
    // All the fields are written before any is read, with distinct values from 10 to 16. If two
    // setters shared storage, the earlier field would read back the later one's number.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].set(static_cast<int>(10 + i));
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].get(), static_cast<int>(10 + i)) << fields[i].name;

    data()->setFirstHome(true);
    EXPECT_TRUE(data()->getFirstHome());
    EXPECT_FALSE(data()->getBannerVisible());
    data()->setBannerVisible(true);
    EXPECT_TRUE(data()->getBannerVisible());
    EXPECT_TRUE(data()->getFirstHome());
}

TEST_F(TovoDataTest, ANewPictureReleasesThePreviousOneAndKeepsItsOwn) {
    bool firstGone = false;
    bool secondGone = false;
    {
        engine::RefPtr<engine::RenderTexture> first = engine::makeRef<ProbeTexture>(&firstGone);
        data()->setSaveFace(first);
        // One reference is the local variable, the other belongs to the game state.
        EXPECT_EQ(first->getReferenceCount(), 2u);
    }
    EXPECT_FALSE(firstGone) << "the game state holds the only reference now";

    engine::RefPtr<engine::RenderTexture> second = engine::makeRef<ProbeTexture>(&secondGone);
    data()->setSaveFace(second);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(data()->getSaveFace().get(), second.get());
    EXPECT_EQ(second->getReferenceCount(), 2u);

    // Setting the same picture again must not free it on the way.
    data()->setSaveFace(data()->getSaveFace());
    EXPECT_FALSE(secondGone);
    EXPECT_EQ(second->getReferenceCount(), 2u);

    data()->setSaveFace(nullptr);
    // Clearing the state leaves the local variable as sole owner, so the reset below has to
    // destroy the picture.
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second.reset();
    EXPECT_TRUE(secondGone);
}
