// The promotion panels' layouts hold every node the panels look up and enough app slots,
// each with its name label (their pictures: ScreenLayoutsTest).
#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "game/promo/PromoAssets.h"
#include "tests/support/GameFixture.h"

namespace {

// Looks up the '/'-separated names one after another, starting from root. The loop stops once a
// name is missing, so the caller gets null and nothing is called on a null node. An empty path has
// no parts and gives root itself.
engine::Node* at(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::stringstream parts(path);
    for (std::string part; node && std::getline(parts, part, '/');) node = node->getChildByName(part);
    return node;
}

// Sprites need the renderer to load their pictures, so the game is brought up.
class PromoAssetsTest : public GameFixture {};

TEST_F(PromoAssetsTest, EveryNodeThePanelsLookUpIsInItsLayout) {
    for (const TovoLayoutNodes& t : promoLayoutNodes()) {
        std::string error;
        auto doc = engine::LayoutReader::load(t.layout, &error);
        ASSERT_TRUE(doc) << error;
        // An empty `under` means the names are looked up on the layout's root. The parent is a raw
        // pointer into the tree that doc holds, so doc has to stay in scope while it is used.
        engine::Node* parent = t.under.empty() ? doc->root.get() : at(doc->root.get(), t.under);
        ASSERT_NE(parent, nullptr) << t.layout << " has nothing at " << t.under;
        // EXPECT lets one run report every missing name of a layout, while the ASSERTs above end
        // the test.
        for (const std::string& name : t.names)
            EXPECT_NE(parent->getChildByName(name), nullptr) << t.layout << ": no \"" << name << "\" under \"" << t.under << "\"";
    }
}

TEST_F(PromoAssetsTest, EverySlotGroupHasEnoughSlotsEachWithItsNameLabel) {
    for (const PromoSlotGroup& g : promoSlotGroups()) {
        auto doc = engine::LayoutReader::load(g.layout);
        ASSERT_TRUE(doc) << g.layout;
        engine::Node* group = at(doc->root.get(), g.path);
        ASSERT_NE(group, nullptr) << g.layout << ": " << g.path;
        EXPECT_GE(static_cast<int>(group->getChildrenCount()), g.minimumSlots) << g.layout;
        for (const auto& slot : group->getChildren()) {
            // The cast gives null both for a missing child and for one that is no Label.
            EXPECT_NE(dynamic_cast<engine::Label*>(slot->getChildByName("name")), nullptr)
                << g.layout << ": slot \"" << slot->getName() << "\" has no text label \"name\"";
            EXPECT_GT(slot->getContentSize().width, 0) << g.layout << ": slot \"" << slot->getName() << "\" has no size";
        }
    }
}

}  // namespace
