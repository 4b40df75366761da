// What the soft-serve step's layouts must agree on beyond node names: the numbers its
// choices carry, the order of the dashes, and animations long enough for their pours.
#include <gtest/gtest.h>

#include <set>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "game/kitchen/MakeIceCreamView.h"

namespace {

// Reads layout documents from the asset folder and compares their node trees, tags and timelines
// with the constants and tables of the view classes, without building a scene. SetUp must run
// first, since it points the shared file utilities at the folder that load reads from. Each test
// keeps its documents in locals while it works with raw node pointers into them.
class MakeIceCreamAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("CONE_ASSETS");
        // A fatal failure here makes gtest skip the test body, so a missing variable shows up once
        // instead of as a string of failed loads.
        ASSERT_NE(assets, nullptr);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultPath(assets);
        for (const char* path : {"common", "sound", "particle"}) files->addSearchPath(path);
    }
    // ASSERT macros need a void function, so a failed read is recorded as a non-fatal failure and
    // an empty document comes back. Callers therefore assert on root or timeline before using
    // either.
    static engine::LayoutDocument load(const std::string& file) {
        std::string error;
        auto doc = engine::LayoutReader::load(file, &error);
        EXPECT_TRUE(doc) << error;
        return doc ? *doc : engine::LayoutDocument{};
    }
    // Both ends are included: range(3) gives 1, 2, 3, and a last below 1 gives an empty set.
    static std::set<int> range(int last) {
        std::set<int> s;
        for (int n = 1; n <= last; ++n) s.insert(n);
        return s;
    }
    // Gives null when the root or either level is missing, so the caller needs only one check.
    static engine::Node* panelGroup(const engine::LayoutDocument& doc) {
        engine::Node* tool = doc.root ? doc.root->getChildByName("tool") : nullptr;
        return tool ? tool->getChildByName("tool1") : nullptr;
    }
};

TEST_F(MakeIceCreamAssetsTest, ThePopupOffersEveryFlavourOnceByItsNumber) {
    const auto doc = load("makeicecream_selectnaiyou.csb");
    ASSERT_TRUE(doc.root);
    std::multiset<int> tags;
    for (const auto& child : doc.root->getChildren())
        if (child->getName() == "naiyou") tags.insert(child->getTag());
    EXPECT_EQ(std::set<int>(tags.begin(), tags.end()), range(MakeIceCreamView::kFlavours));
    // The set comparison above ignores repeats, so the count catches them: tags 1, 2, 2, 3 would
    // match range(3) as a set but number four.
    EXPECT_EQ(tags.size(), static_cast<std::size_t>(MakeIceCreamView::kFlavours));
}

TEST_F(MakeIceCreamAssetsTest, EveryFruitHasOneNumberOnTheBoardInThePanelAndForItsSlices) {
    const auto boardDoc = load("makeicecream_shuiguo.csb");
    const auto panelDoc = load("makeicecream_shuiguo_ui.csb");
    const auto mixDoc = load("makeicecream_fushi.csb");
    ASSERT_TRUE(boardDoc.root && panelDoc.root && mixDoc.root);
    engine::Node* tools = panelGroup(panelDoc);
    engine::Node* slices = mixDoc.root->getChildByName("shuiguo");
    ASSERT_TRUE(tools && slices);
    std::set<int> numbers;
    for (const char* name : MakeIceCreamShuiGuoView::kFruits) {
        engine::Node* fruit = boardDoc.root->getChildByName(name);
        ASSERT_NE(fruit, nullptr) << name;
        // Two fruits sharing a tag collapse into one entry here, which makes the comparison with
        // the full range fail at the end.
        numbers.insert(fruit->getTag());
        ASSERT_NE(tools->getChildByName(name), nullptr) << name;
        EXPECT_EQ(tools->getChildByName(name)->getTag(), fruit->getTag()) << name;
        // Slices are found by the board fruit's tag, not by name, so this number alone links the
        // two layouts.
        engine::Node* group = slices->getChildByTag(fruit->getTag());
        ASSERT_NE(group, nullptr) << name;
        EXPECT_GE(group->getChildrenCount(), 1u) << name;
    }
    // The soft-serve pictures are made for fruits 1 to kFruits.
    EXPECT_EQ(numbers, range(MakeIceCreamView::kFruits));
}

// The kitchen tables number the fruits by their place; the art is drawn from them too.
TEST_F(MakeIceCreamAssetsTest, EachFruitOfTheTablesIsTaggedWithItsPlaceAndHasItsDragPicture) {
    const auto doc = load("makeicecream_shuiguo.csb");
    ASSERT_TRUE(doc.root);
    int number = 0;
    for (const KitchenFruit& fruit : kKitchenFruits) {
        ++number;
        engine::Node* node = doc.root->getChildByName(fruit.name);
        ASSERT_NE(node, nullptr) << fruit.name;
        EXPECT_EQ(node->getTag(), number) << fruit.name;
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(fruit.dragPicture)) << fruit.dragPicture;
    }
    // After the loop number equals the table's length, so a fruit added to only one side fails
    // here.
    EXPECT_EQ(number, MakeIceCreamView::kFruits);
}

TEST_F(MakeIceCreamAssetsTest, CutLinesRunDownTheFruitFromTheirFirstDashAndTheSecondLiesRightOfTheFirst) {
    const auto doc = load("makeicecream_shuiguo.csb");
    ASSERT_TRUE(doc.root);
    for (const char* name : MakeIceCreamShuiGuoView::kFruits) {
        engine::Node* fruit = doc.root->getChildByName(name);
        ASSERT_NE(fruit, nullptr);
        for (const char* line : {"xuxian1", "xuxian2"}) {
            const auto& dashes = fruit->getChildByName(line)->getChildren();
            // With a single dash the loop below would compare nothing and pass.
            ASSERT_GE(dashes.size(), 2u) << name << " " << line;
            // Child order is the order the knife must follow. Since y grows upward, heights 90,
            // 60, 30 pass, while 90, 60, 60 fails at index 2.
            for (std::size_t i = 1; i < dashes.size(); ++i)
                EXPECT_LT(dashes[i]->getPositionY(), dashes[i - 1]->getPositionY()) << name << " " << line << " " << i;
        }
        EXPECT_GT(fruit->getChildByName("xuxian2")->getPositionX(), fruit->getChildByName("xuxian1")->getPositionX());
    }
}

TEST_F(MakeIceCreamAssetsTest, EachPourAnimationLastsAsLongAsItsPourAndTheShakerHasHoles) {
    for (const char* file : {"makeicecream_fushi_yan_animate.csb", "makeicecream_fushi_shui_animate.csb",
                             "makeicecream_fushi_niunai_animate.csb"}) {
        const auto doc = load(file);
        ASSERT_TRUE(doc.timeline) << file;
        // Duration counts frames at 60 a second, so 90 frames last 1.5 seconds; a longer animation
        // is accepted.
        EXPECT_GE(doc.timeline->duration / 60.0, MakeIceCreamFuShiToolView::kPourSeconds) << file;
    }
    const auto salt = load("makeicecream_fushi_yan_animate.csb");
    ASSERT_TRUE(salt.root && salt.root->getChildByName("yan"));
    EXPECT_GE(salt.root->getChildByName("yan")->getChildrenCount(), 1u);
}

}  // namespace
