// The dress-up step through its real layouts: a plain ice cream on arrival, categories
// opening their panels, items replacing the category's earlier decoration, and the
// capture whenever the scene is left.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/kitchen/DressUpView.h"
#include "tests/support/GameFixture.h"

using engine::InputEvent;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

TovoData* data() { return TovoData::getInstance(); }

// The game state is a singleton that keeps its values from one visit to the next, so every number
// the tests below compare is written outright. Decoration number 0 means nothing chosen, and the
// items count from 1.
void chooseDefaults() {
    data()->setDanTongNum(1);
    data()->setDanTongZhiNum(1);
    data()->setShuiGuoNum(1);
    data()->setNaiYouNum(1);
    data()->setDressTangGuoNum(0);
    data()->setDressShuiGuoNum(0);
    data()->setDressQiaoKeLiNum(0);
}

// A bounding box is given in the parent's space, so the centre goes through the parent's
// conversion and not the node's own. The node must therefore have a parent. The result takes in
// the scaling and offset of the whole chain, which is what a touch needs.
Vec2 centreOf(Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

class DressUpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        chooseDefaults();
        // Without an earlier picture in the game state, a picture found later in a test can only
        // come from a capture made in that test.
        data()->setSaveFace(nullptr);
    }

    // The second argument false builds the view within the call, so no time has to pass before it
    // is read. The check is EXPECT and not ASSERT because a fatal assertion cannot stand in a
    // function that returns a value; the caller still gets the null pointer.
    DressUpView* enter() {
        TovoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
        auto* view = dynamic_cast<DressUpView*>(TovoMainLayer::getInstance()->getUINode());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Looked up anew at each call, since a scene change replaces the view. The helpers built on it
    // need the dress-up view to be on the main layer.
    static DressUpView* current() { return dynamic_cast<DressUpView*>(TovoMainLayer::getInstance()->getUINode()); }
    static Node* layoutNode(const char* name) { return current()->getUINode()->getChildByName(name); }
    static Node* item(const char* panel, int tag) { return layoutNode(panel)->getChildByTag(tag); }
    static Node* category(const char* name) {
        return current()->getToolView()->getUINode()->getChildByName("tool")->getChildByName("g1")->getChildByName(name);
    }
    // Gives the picture in one slot of the cream node in a form that can be compared: "" for an
    // empty slot, the picture name for one sprite, and for two sprites "<2 sprites>". A decoration
    // left behind under its replacement therefore fails the comparison and says why.
    static std::string picture(const char* slot) {
        const auto& children = layoutNode("cream")->getChildByName(slot)->getChildren();
        if (children.empty()) return "";
        if (children.size() > 1) return "<" + std::to_string(children.size()) + " sprites>";
        return dynamic_cast<engine::Sprite*>(children.front().get())->getPictureName();
    }
    static void tapNode(Node* node) {
        tap(centreOf(node));
        tickSeconds(0.5);  // the bounce has settled
    }
    // Counts the bursts still on the effect layer, not all that were ever started. Each comparison
    // with the file name adds 0 or 1, so other particle effects leave the count alone.
    static int confetti() {
        int n = 0;
        for (const auto& child : TovoEffectLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) n += p->getFile() == "sanhua.plist";
        return n;
    }
    // Image rows run from the top down while world y runs up, so the row is flipped: in a picture
    // 680 high, y = 112 is row 567. A pixel takes four bytes with alpha last, hence the factor 4
    // and the offset 3. The picture must have one pixel to a world unit, and the point must lie
    // inside it.
    static std::uint8_t alphaAt(engine::Image& image, Vec2 world) {
        const int row = image.getHeight() - 1 - static_cast<int>(world.y);
        return image.getData()[(static_cast<std::size_t>(row) * image.getWidth() + static_cast<int>(world.x)) * 4 + 3];
    }
    // Where the lollipop's disc is, off the soft-serve's edge: empty on a plain ice cream.
    static Vec2 lollipopSpot() { return layoutNode("cream")->convertToWorldSpace({258, 480 - 112}); }
};

// The decorations are given numbers before entering, so the zeros afterwards show that the view
// cleared them. The cone and soft-serve choices must survive: cone 2 with paper 1 gives
// baozhuang2_1, soft-serve 4 gives naiyou4_1.
TEST_F(DressUpTest, EveryVisitStartsWithAPlainIceCreamAndClosedPanels) {
    data()->setDanTongNum(2);
    data()->setNaiYouNum(4);
    data()->setDressQiaoKeLiNum(2);
    data()->setDressShuiGuoNum(3);
    data()->setDressTangGuoNum(4);
    enter();
    EXPECT_EQ(data()->getDressQiaoKeLiNum(), 0);
    EXPECT_EQ(data()->getDressShuiGuoNum(), 0);
    EXPECT_EQ(data()->getDressTangGuoNum(), 0);
    EXPECT_EQ(picture("dantong"), "5/2/danting2.png");
    EXPECT_EQ(picture("dantongzhi"), "5/2/baozhuang2_1.png");
    EXPECT_EQ(picture("naiyou"), "5/2/naiyou4_1.png");
    for (const char* slot : {"qiaokeli", "shuiguo", "tangguo"}) EXPECT_EQ(picture(slot), "") << slot;
    for (const char* panel : DressUpView::kPanels) EXPECT_FALSE(layoutNode(panel)->isVisible()) << panel;
    EXPECT_FALSE(layoutNode(DressUpView::kBackdrop)->isVisible());
    EXPECT_EQ(confetti(), 0);
}

// The items keep their places while their panels are closed, so a finger can land on them. Both
// the click count and the decoration numbers are checked, since an item could sound without
// decorating or the other way round.
TEST_F(DressUpTest, BeforeAnyCategoryIsTappedTheHiddenItemsDoNothing) {
    enter();
    const int clicks = audio->startCount("click_btn.mp3");
    for (const char* panel : DressUpView::kPanels)
        for (int tag = 1; tag <= DressUpView::kDecorations; ++tag) tap(centreOf(item(panel, tag)));
    tickSeconds(0.5);
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks);
    EXPECT_EQ(data()->getDressQiaoKeLiNum() + data()->getDressShuiGuoNum() + data()->getDressTangGuoNum(), 0);
    EXPECT_EQ(confetti(), 0);
}

// One row for each category. The panel name serves twice, for the panel in the layout and for the
// button in the tool view, while the slot is the node on the ice cream that takes the decoration.
struct CategoryCase {
    const char* panel;
    const char* slot;
    // A plain function pointer, which a lambda without captures converts to. The number is thus
    // read when the test asks for it and not when the rows are registered.
    int (*number)();
    const char* thirdItemPicture;
};
// Found by GoogleTest through the type's namespace, so a failing row is shown by its panel name
// instead of its raw bytes.
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.panel; }

class CategoryTest : public DressUpTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryTest, OpensItsPanelAndItsItemsPutTheirDecorationOn) {
    const CategoryCase& c = GetParam();
    enter();
    // Entering may make sounds of its own, so the count starts after it and only the difference is
    // compared.
    const int clicks = audio->startCount("click_btn.mp3");
    tapNode(category(c.panel));
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks + 2) << "the panel's click and the category's own";
    for (const char* panel : DressUpView::kPanels)
        EXPECT_EQ(layoutNode(panel)->isVisible(), std::string(panel) == c.panel) << panel;
    EXPECT_TRUE(layoutNode(DressUpView::kBackdrop)->isVisible());

    const int chimes = audio->startCount("lingling.mp3");
    tapNode(item(c.panel, 3));
    EXPECT_EQ(c.number(), 3);
    EXPECT_EQ(picture(c.slot), c.thirdItemPicture);
    EXPECT_EQ(confetti(), 1);
    EXPECT_EQ(audio->startCount("lingling.mp3"), chimes + 1);
    // Item 3 was chosen here and the others should be at 0, so the sum must be exactly 3; a number
    // set in a second category would raise it.
    EXPECT_EQ(data()->getDressQiaoKeLiNum() + data()->getDressShuiGuoNum() + data()->getDressTangGuoNum(), 3)
        << "the other categories stay undecorated";
}

// The chocolate picture carries two numbers, soft-serve flavour then item, so flavour 1 and item 3
// give qiaokeli1_3. Fruit and candy pictures carry the item number alone. The last lambda names
// each test after its panel, which works because the panel names are plain letters.
INSTANTIATE_TEST_SUITE_P(
    Categories, CategoryTest,
    ::testing::Values(CategoryCase{"dressqiaokeli", "qiaokeli", [] { return data()->getDressQiaoKeLiNum(); },
                                   "5/1/qiaokeli1_3.png"},
                      CategoryCase{"dressshuiguo", "shuiguo", [] { return data()->getDressShuiGuoNum(); },
                                   "5/1/shuiguo3.png"},
                      CategoryCase{"dresstangguo", "tangguo", [] { return data()->getDressTangGuoNum(); },
                                   "5/1/tangguo3.png"}),
    [](const auto& info) { return std::string(info.param.panel); });

// Opening a second category has to close the first, otherwise one tap could reach two tiles lying
// at the same place. Tapping fruit 2 must leave the chocolate number at 0.
TEST_F(DressUpTest, OnlyTheOpenPanelsItemsAnswer) {
    enter();
    tapNode(category("dressqiaokeli"));
    tapNode(category("dressshuiguo"));
    EXPECT_FALSE(layoutNode("dressqiaokeli")->isVisible());
    // The panels share their places: the chocolate tile under the finger is closed.
    tapNode(item("dressshuiguo", 2));
    EXPECT_EQ(data()->getDressShuiGuoNum(), 2);
    EXPECT_EQ(data()->getDressQiaoKeLiNum(), 0);

    tapNode(category("dressshuiguo"));
    EXPECT_TRUE(layoutNode("dressshuiguo")->isVisible()) << "tapping the open category keeps it open";
    EXPECT_TRUE(layoutNode(DressUpView::kBackdrop)->isVisible());
}

TEST_F(DressUpTest, ChocolateTwoThenThreeLeavesOnlyThreeWithASparkleEach) {
    enter();
    tapNode(category("dressqiaokeli"));
    const int chimes = audio->startCount("lingling.mp3");
    tapNode(item("dressqiaokeli", 2));
    EXPECT_EQ(picture("qiaokeli"), "5/1/qiaokeli1_2.png");
    tapNode(item("dressqiaokeli", 3));
    EXPECT_EQ(picture("qiaokeli"), "5/1/qiaokeli1_3.png");
    EXPECT_EQ(data()->getDressQiaoKeLiNum(), 3);
    // The first burst is about a second old here, as each tap waits 0.5 s, and it is still on the
    // layer beside the second one. A burst that replaced the previous one would give 1.
    EXPECT_EQ(confetti(), 2);
    EXPECT_EQ(audio->startCount("lingling.mp3"), chimes + 2);
}

// The flavour is set before entering because the default is 1. Flavour 3 with item 2 gives
// qiaokeli3_2, so the two numbers differ and a swapped order would show.
TEST_F(DressUpTest, TheChocolateMatchesTheSoftServeFlavour) {
    data()->setNaiYouNum(3);
    enter();
    tapNode(category("dressqiaokeli"));
    tapNode(item("dressqiaokeli", 2));
    EXPECT_EQ(picture("qiaokeli"), "5/1/qiaokeli3_2.png");
}

TEST_F(DressUpTest, AFingerPulledOffACategoryNeverDrags) {
    enter();
    const Vec2 at = centreOf(category("dresstangguo"));
    touch(InputEvent::Type::TouchBegan, at);
    // Ten steps of 20 carry the finger 200 units up from the press. The search for a drag image
    // comes before the lift, while a drag would still be under way.
    for (int i = 1; i <= 10; ++i) touch(InputEvent::Type::TouchMoved, {at.x, at.y + 20 * i});
    EXPECT_EQ(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    touch(InputEvent::Type::TouchEnded, {at.x, at.y + 200});
    EXPECT_FALSE(layoutNode("dresstangguo")->isVisible()) << "a lift far from the press is no tap";
}

struct LeaveCase {
    const char* name;
    int to;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveTest : public DressUpTest, public ::testing::WithParamInterface<LeaveCase> {};

// The request uses the loading sequence, so the old view stays for a while after the call.
// Everything up to the first tick is read in that span, which pins the capture to the request
// itself.
TEST_P(LeaveTest, SavesTheIceCreamBeforeTheScreenIsTornDown) {
    DressUpView* view = enter();
    tapNode(category("dresstangguo"));
    tapNode(item("dresstangguo", 4));
    TovoScreenManager::getInstance()->changeScene(GetParam().to, true);

    // Holding a reference keeps the picture valid after the view is gone and accounts for one of
    // the two references counted at the end.
    const RefPtr<engine::RenderTexture> face = data()->getSaveFace();
    ASSERT_TRUE(face) << "saved at the request, not at the teardown 0.3 s later";
    EXPECT_EQ(face->getParent(), view);
    EXPECT_EQ(face->getTexture()->getPixelsWide(), 1024);
    EXPECT_EQ(face->getTexture()->getPixelsHigh(), 680);
    engine::Image image = face->newImage();
    EXPECT_GT(alphaAt(image, lollipopSpot()), 0) << "the lollipop is in the picture";

    // Runs past the whole loading sequence, whose last step comes at 1.2 s, so the old view has
    // been removed and its reference to the picture dropped.
    tickSeconds(1.3);
    EXPECT_EQ(TovoScreenManager::getInstance()->getCurrentScene(), GetParam().to);
    EXPECT_EQ(face->getParent(), nullptr) << "the picture outlives its view";
    EXPECT_EQ(face->getReferenceCount(), 2u) << "the game state's and this test's";
}

INSTANTIATE_TEST_SUITE_P(Routes, LeaveTest,
                         ::testing::Values(LeaveCase{"NextToTheShow", SCENE_SHOW},
                                           LeaveCase{"HomeToTheTitle", SCENE_HOME}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DressUpTest, LeavingWithNothingChosenSavesThePlainIceCream) {
    enter();
    // Both spots are found through the view on the main layer, so they are taken while it is
    // certain to be there, before the request to leave.
    const Vec2 spot = lollipopSpot();
    const Vec2 middle = centreOf(layoutNode("cream"));
    TovoButtonLayer::getInstance()->onNext(nullptr);
    ASSERT_TRUE(data()->getSaveFace());
    engine::Image image = data()->getSaveFace()->newImage();
    // Alpha 255 in the middle shows the ice cream was drawn, and alpha 0 at the lollipop's place
    // shows that no background was captured with it. This also gives meaning to the test above,
    // where any alpha over 0 there counts as the lollipop.
    EXPECT_EQ(alphaAt(image, middle), 255);
    EXPECT_EQ(alphaAt(image, spot), 0);
}

TEST_F(DressUpTest, ComingBackShowsTheIceCreamWithoutTheEarlierDecorations) {
    enter();
    tapNode(category("dressqiaokeli"));
    tapNode(item("dressqiaokeli", 1));
    tapNode(category("dressshuiguo"));
    tapNode(item("dressshuiguo", 1));
    // Leaving without the loading sequence swaps the views at once, so the next enter() builds a
    // second dress-up view in the same test, with the game state carried over.
    TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    enter();
    for (const char* slot : {"qiaokeli", "shuiguo", "tangguo"}) EXPECT_EQ(picture(slot), "") << slot;
    EXPECT_EQ(data()->getDressQiaoKeLiNum(), 0);
    EXPECT_EQ(data()->getDressShuiGuoNum(), 0);
}

TEST_F(DressUpTest, OnlyADressUpViewIsSaved) {
    enter();
    // The view is swapped behind the manager's back: the scene left is still the dress-up one, but
    // its view is of another kind. The capture must go by the view's type, and leave the picture
    // unset.
    TovoMainLayer::getInstance()->removeAllChildren();
    TovoMainLayer::getInstance()->addUINode(TovoBaseView::create<TovoBaseView>());
    TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    EXPECT_FALSE(data()->getSaveFace());
}

}  // namespace
