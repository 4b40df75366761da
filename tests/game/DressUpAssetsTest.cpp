// The pictures the ice cream is built from exist for every number a chooser can record:
// the cone step's shapes and sleeves, the soft-serve step's flavours and fruits (read from
// their layouts' tags once those layouts ship, otherwise the ranges the pictures were made
// for), and every item of the dress-up panels.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "game/kitchen/DressUpView.h"

using engine::Node;

namespace {

class DressUpAssets : public ::testing::Test {
protected:
    // The same search paths as the game's names rely on; a fatal failure here keeps the test
    // bodies from running without a tree.
    void SetUp() override {
        const char* assets = std::getenv("CONE_ASSETS");
        ASSERT_NE(assets, nullptr);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultPath(assets);
        for (const char* path : {"common", "sound", "particle"}) files->addSearchPath(path);
    }
    static bool exists(const std::string& name) { return engine::FileUtils::getInstance()->isFileExist(name); }
};

// Visits the node itself first and then everything below it, to any depth.
void walk(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (const auto& child : node->getChildren()) walk(child, visit);
}

// The tags of the nodes so named anywhere in `layout`; 1..`fallback` while that layout
// is not part of the game yet.
std::set<int> offered(const char* layout, std::set<std::string> names, int fallback) {
    // A set, so nodes that share a tag count as one number.
    std::set<int> numbers;
    if (!engine::FileUtils::getInstance()->isFileExist(layout)) {
        for (int n = 1; n <= fallback; ++n) numbers.insert(n);
        return numbers;
    }
    auto doc = engine::LayoutReader::load(layout);
    // Not a fatal check, because GoogleTest allows those only in functions that return void. The
    // condition on the next line therefore has to protect the use of the document.
    EXPECT_TRUE(doc) << layout;
    if (doc) walk(doc->root, [&](Node* n) { if (names.count(n->getName())) numbers.insert(n->getTag()); });
    // With no numbers the caller's loops would run zero times and check nothing.
    EXPECT_FALSE(numbers.empty()) << layout << " offers no numbers";
    return numbers;
}

// Reads the tags from the direct children of one panel in dress.csb. If the layout or the panel is
// missing it records a failure and returns an empty set, so the caller goes on without a null
// pointer.
std::set<int> itemTags(const char* panel, const char* item) {
    std::set<int> tags;
    auto doc = engine::LayoutReader::load("dress.csb");
    EXPECT_TRUE(doc);
    if (!doc) return tags;
    Node* node = doc->root->getChildByName(panel);
    EXPECT_NE(node, nullptr) << panel;
    if (!node) return tags;
    for (const auto& child : node->getChildren()) {
        // A differently named child fails the test, yet its tag is still collected below.
        EXPECT_EQ(child->getName(), item) << panel << " holds only its items";
        EXPECT_GE(child->getTag(), 1) << panel << ": an item's tag is its decoration number";
        tags.insert(child->getTag());
    }
    return tags;
}

std::string png(const std::string& stem) { return stem + ".png"; }

TEST_F(DressUpAssets, EveryCombinationTheChoosersCanRecordHasItsLayers) {
    const std::set<int> cones = offered("makecone_selectcone.csb", {"cone"}, SaveFaceView::kConeShapes);
    const std::set<int> sleeves = offered("makecone_selectcarton.csb", {"carton"}, SaveFaceView::kSleeves);
    const std::set<int> flavours = offered("makeicecream_selectnaiyou.csb", {"naiyou"}, SaveFaceView::kFlavours);
    // Each fruit is a node with a name of its own, so five names are searched for; the number is
    // still taken from the tag.
    const std::set<int> fruits =
        offered("makeicecream_shuiguo.csb", {"caomei", "li", "mangguo", "mihoutao", "lanmei"}, SaveFaceView::kFruits);
    int checked = 0;
    for (int cone : cones) {
        // The bare cone is checked but not added to the count, which covers only the pictures made
        // of two numbers.
        EXPECT_TRUE(exists(png("5/2/danting" + std::to_string(cone)))) << "cone " << cone;
        for (int sleeve : sleeves) {
            // The sleeve is drawn for the shape it wraps: cone 2 with sleeve 3 needs
            // 5/2/baozhuang2_3.png.
            const std::string name = png("5/2/baozhuang" + std::to_string(cone) + "_" + std::to_string(sleeve));
            EXPECT_TRUE(exists(name)) << name;
            ++checked;
        }
    }
    for (int flavour : flavours) {
        for (int fruit : fruits) {
            const std::string name = png("5/2/naiyou" + std::to_string(flavour) + "_" + std::to_string(fruit));
            EXPECT_TRUE(exists(name)) << name;
            ++checked;
        }
        // Chocolate sauce depends on the flavour beneath it, so it is combined with the flavours
        // here and has no picture with a single number.
        for (int chocolate : itemTags("dressqiaokeli", "qiaokeli")) {
            const std::string name = png("5/1/qiaokeli" + std::to_string(flavour) + "_" + std::to_string(chocolate));
            EXPECT_TRUE(exists(name)) << name;
            ++checked;
        }
    }
    // Four shapes with three sleeves each, five flavours with five fruits and four chocolates.
    EXPECT_GE(checked, 4 * 3 + 5 * 5 + 5 * 4);
}

TEST_F(DressUpAssets, EveryItemOfThePanelsHasItsDecoration) {
    struct Panel {
        const char* panel;
        const char* item;
        const char* prefix;
    };
    // Chocolate is absent from this list because its pictures also carry the flavour's number;
    // only its count is checked, after the loop.
    for (const Panel& p : {Panel{"dressshuiguo", "shuiguo", "5/1/shuiguo"}, Panel{"dresstangguo", "tangguo", "5/1/tangguo"}}) {
        const std::set<int> tags = itemTags(p.panel, p.item);
        // Two items with the same tag would merge in the set and make it too small, so this
        // catches duplicates as well as missing items.
        EXPECT_EQ(tags.size(), static_cast<std::size_t>(DressUpView::kDecorations)) << p.panel;
        for (int tag : tags) EXPECT_TRUE(exists(png(p.prefix + std::to_string(tag)))) << p.panel << " " << tag;
    }
    EXPECT_EQ(itemTags("dressqiaokeli", "qiaokeli").size(), static_cast<std::size_t>(DressUpView::kDecorations));
}

}  // namespace
