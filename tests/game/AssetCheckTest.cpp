// Every asset the game names exists in the runtime asset tree, and every node the game
// looks up in a layout is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "game/frame/TovoScreenTable.h"
#include "game/kitchen/StepEndView.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Points the shared FileUtils at the runtime tree, then checks names that come from three sources:
// string literals scraped from the game's code, numbered families listed by the screens, and node
// names searched for in loaded layouts. The scrape sees only whole literals, so a name joined at
// run time is covered only if a family lists it. A missing name is reported and the loop goes on,
// while a failed precondition ends its test.
class AssetCheck : public CleanGameTest {
protected:
    void SetUp() override {
        const char* assets = std::getenv("CONE_ASSETS");
        ASSERT_NE(assets, nullptr) << "CONE_ASSETS names the runtime asset tree";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultPath(assets);
        for (const char* path : {"common", "sound", "particle"}) files->addSearchPath(path);
    }
};

// Quoted names ending in an asset extension, in every source file of the game.
std::set<std::string> namesQuotedInGame() {
    const char* source = std::getenv("CONE_SOURCE_DIR");
    std::set<std::string> names;
    // An unset variable gives an empty set, which the caller's minimum count turns into a failure
    // instead of a pass over nothing.
    if (!source) return names;
    // At least one character must precede the dot, so a bare ".png" suffix used for joining names
    // is not taken for an asset.
    const std::regex quoted(R"re("([^"\s]+\.(png|mp3|plist|csb|fnt))")re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / "game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named object that outlives
        // the loop.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), quoted), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

TEST_F(AssetCheck, EveryNameQuotedInTheGameResolves) {
    const std::set<std::string> names = namesQuotedInGame();
    ASSERT_GT(names.size(), 20u) << "the scan found too few names: is CONE_SOURCE_DIR right?";
    for (const std::string& name : names)
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(name)) << name << " is missing";
}

TEST_F(AssetCheck, NumberedPictureFamiliesAreCompleteOverTheirRanges) {
    std::vector<TovoPictureFamily> families = {{StepEndView::kBalloonPrefix, 1, StepEndView::kBalloonPictures}};
    for (const TovoScreen& screen : tovoScreens())
        families.insert(families.end(), screen.pictureFamilies.begin(), screen.pictureFamilies.end());
    // Both ends are included: first 1 and last 3 check the prefix with 1, 2 and 3.
    for (const TovoPictureFamily& f : families)
        for (int n = f.first; n <= f.last; ++n) {
            const std::string name = f.prefix + std::to_string(n) + ".png";
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(name)) << name << " is missing";
        }
}

std::vector<engine::Node*> nodesAt(engine::Node* root, const std::string& path) {
    std::vector<engine::Node*> level{root};
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        std::vector<engine::Node*> next;
        for (engine::Node* n : level)
            for (const auto& child : n->getChildren())
                if (part == "*" || child->getName() == part) next.push_back(child);
        level = next;
    }
    return level;
}

TEST_F(AssetCheck, EveryNodeTheScreensLookUpIsInItsLayout) {
    std::vector<TovoLayoutNodes> tables;
    for (const TovoScreen& screen : tovoScreens())
        tables.insert(tables.end(), screen.layoutNodes.begin(), screen.layoutNodes.end());
    ASSERT_FALSE(tables.empty());
    for (const TovoLayoutNodes& t : tables) {
        std::string error;
        auto doc = engine::LayoutReader::load(t.layout, &error);
        ASSERT_TRUE(doc) << error;
        const std::vector<engine::Node*> parents = nodesAt(doc->root, t.under);
        ASSERT_FALSE(parents.empty()) << t.layout << " has nothing at " << t.under;
        for (const std::string& name : t.names) {
            bool found = false;
            // One parent holding the name is enough, so under a "*" path the siblings may differ.
            for (engine::Node* parent : parents) found = found || parent->getChildByName(name);
            EXPECT_TRUE(found) << t.layout << ": no node \"" << name << "\" under \"" << t.under << "\"";
        }
    }
}

}  // namespace
