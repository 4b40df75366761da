// The ice cream put together from the recorded numbers, and its capture for the show
// scene: picture names, empty and replaced slots, the celebration, and the saved picture's
// size, placement and ownership.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/kitchen/SaveFaceView.h"
#include "tests/support/GameFixture.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// Reads and writes go to one shared instance, so a number set here is what the view under test
// picks up the next time it builds a slot.
TovoData* data() { return TovoData::getInstance(); }

// Cone, sleeve, fruit and soft-serve get number 1 and the three decorations 0, which leaves their
// slots empty. Tests then change just the one or two numbers they are about, before calling the
// matching add method.
void chooseDefaults() {
    data()->setDanTongNum(1);
    data()->setDanTongZhiNum(1);
    data()->setShuiGuoNum(1);
    data()->setNaiYouNum(1);
    data()->setDressTangGuoNum(0);
    data()->setDressShuiGuoNum(0);
    data()->setDressQiaoKeLiNum(0);
}

// The layer model laid out in code, in a root scaled and moved as a fitted layout is:
// root x1.5 at (100, 20), "cream" 300 x 480 centred at (300, 250) in it, scaled by 0.8.
class ComposeView : public SaveFaceView {
public:
    // Every slot stands at (150, 240), the middle of the 300 x 480 "cream" and so also its anchor.
    // Its world place is therefore free of the 0.8 scale: 100 + 1.5 x 300 = 550 and 20 + 1.5 x 250
    // = 395. Changing the scales, positions or sizes here changes the numbers the capture and
    // confetti tests work out.
    void onRun() override {
        root = Node::create();
        root->setScale(1.5f);
        root->setPosition(100, 20);
        cream = Node::create();
        cream->setName("cream");
        cream->setContentSize({300, 480});
        cream->setAnchorPoint({0.5f, 0.5f});
        cream->setPosition(300, 250);
        cream->setScale(0.8f);
        for (const char* name : kSlots) {
            auto slot = Node::create();
            slot->setName(name);
            slot->setPosition(150, 240);
            cream->addChild(slot);
        }
        root->addChild(cream);
        // The node is both registered as the view's UI node and added as a child; the slots are
        // reached through the first, while the second puts them in the scene.
        setUINode(root);
        addChild(root);
    }
    // Looks among the direct children of "cream", so it works only once onRun has built them, and
    // only for names in kSlots.
    Node* slot(const char* name) const { return cream->getChildByName(name); }
    // The picture in a slot, "" when it is empty; "<n sprites>" when it holds more than one.
    std::string picture(const char* name) const {
        // More than one child gets a text of its own, so a rebuild that left the old sprite behind
        // fails the comparison and says how many there were, rather than passing on whichever came
        // first.
        const auto& children = slot(name)->getChildren();
        if (children.empty()) return "";
        if (children.size() > 1) return "<" + std::to_string(children.size()) + " sprites>";
        const auto* sprite = dynamic_cast<const engine::Sprite*>(children.front().get());
        return sprite ? sprite->getPictureName() : "<not a sprite>";
    }
    // The celebrate flag reaches the decorations only; cone, sleeve and soft-serve take none.
    void composeAll(bool celebrate) {
        addDanTong();
        addDanTongZhi();
        addNaiYou();
        addQiaoKeLi(celebrate);
        addShuiGuo(celebrate);
        addTangGuo(celebrate);
    }

    RefPtr<Node> root, cream;
};

class SaveFaceTest : public GameFixture {
protected:
    // The numbers are chosen before the view is made, and again for every test, because they live
    // in the shared game state and not in the view.
    void SetUp() override {
        GameFixture::SetUp();
        chooseDefaults();
        view = makeView();
    }
    // The main layer and the caller both hold the view afterwards. A test that wants it destroyed
    // has to empty the layer and drop its own reference too.
    static RefPtr<ComposeView> makeView() {
        auto v = TovoBaseView::create<ComposeView>();
        TovoMainLayer::getInstance()->addUINode(v);
        return v;
    }
    // Counts the bursts now lying directly on the effect layer, told from other effects by their
    // particle file. A burst that has been taken off the layer no longer counts.
    static int confetti() {
        int n = 0;
        for (const auto& child : TovoEffectLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) n += p->getFile() == "sanhua.plist";
        return n;
    }

    RefPtr<ComposeView> view;
};

// With every number at 1 this can't show which number comes first in a two-number name; the slot
// cases below use unequal numbers for that.
TEST_F(SaveFaceTest, TheStartValuesGiveThePicturesNumberedOneAndNoDecorations) {
    view->composeAll(false);
    EXPECT_EQ(view->picture("dantong"), "5/2/danting1.png");
    EXPECT_EQ(view->picture("dantongzhi"), "5/2/baozhuang1_1.png");
    EXPECT_EQ(view->picture("naiyou"), "5/2/naiyou1_1.png");
    EXPECT_EQ(view->picture("qiaokeli"), "");
    EXPECT_EQ(view->picture("shuiguo"), "");
    EXPECT_EQ(view->picture("tangguo"), "");
    // Each layer sits on its slot's own origin, where the canvases line up.
    auto* cone = view->slot("dantong")->getChildren().front().get();
    EXPECT_EQ(cone->getPosition().x, 0);
    EXPECT_EQ(cone->getPosition().y, 0);
}

// One row sets the numbers, rebuilds one slot and names the picture expected there. The lambdas
// capture nothing, which is what lets them convert to these plain function pointers.
struct SlotCase {
    const char* name;
    void (*choose)();
    void (*rebuild)(SaveFaceView*);
    const char* slot;
    const char* picture;  // "" for an empty slot
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// SlotCase; failures then print the case's name.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotTest : public SaveFaceTest, public ::testing::WithParamInterface<SlotCase> {};

// The numbers come first because a slot is read from them only while it is being rebuilt.
TEST_P(SlotTest, ShowsThePictureOfItsNumbers) {
    const SlotCase& c = GetParam();
    c.choose();
    c.rebuild(view.get());
    EXPECT_EQ(view->picture(c.slot), c.picture);
}

// Where a name holds two numbers, the rows make them differ so that a swap shows: cone 2 with
// sleeve 4 gives baozhuang2_4, and flavour 3 with chocolate 2 gives qiaokeli3_2. A zero or
// negative number must empty the slot. The names given to the rows become test names, so they have
// to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotTest,
    ::testing::Values(
        SlotCase{"Cone3", [] { data()->setDanTongNum(3); }, [](SaveFaceView* v) { v->addDanTong(); }, "dantong",
                 "5/2/danting3.png"},
        SlotCase{"SleeveFitsItsCone", [] { data()->setDanTongNum(2); data()->setDanTongZhiNum(4); },
                 [](SaveFaceView* v) { v->addDanTongZhi(); }, "dantongzhi", "5/2/baozhuang2_4.png"},
        SlotCase{"SoftServeCarriesItsFruit", [] { data()->setNaiYouNum(5); data()->setShuiGuoNum(3); },
                 [](SaveFaceView* v) { v->addNaiYou(); }, "naiyou", "5/2/naiyou5_3.png"},
        SlotCase{"Sweets2", [] { data()->setDressTangGuoNum(2); }, [](SaveFaceView* v) { v->addTangGuo(false); },
                 "tangguo", "5/1/tangguo2.png"},
        SlotCase{"FruitDecoration4", [] { data()->setDressShuiGuoNum(4); },
                 [](SaveFaceView* v) { v->addShuiGuo(false); }, "shuiguo", "5/1/shuiguo4.png"},
        SlotCase{"ChocolateInTheFlavoursColour", [] { data()->setNaiYouNum(3); data()->setDressQiaoKeLiNum(2); },
                 [](SaveFaceView* v) { v->addQiaoKeLi(false); }, "qiaokeli", "5/1/qiaokeli3_2.png"},
        SlotCase{"NoCone", [] { data()->setDanTongNum(0); }, [](SaveFaceView* v) { v->addDanTong(); }, "dantong", ""},
        SlotCase{"NoSleeve", [] { data()->setDanTongZhiNum(0); }, [](SaveFaceView* v) { v->addDanTongZhi(); },
                 "dantongzhi", ""},
        SlotCase{"NoSoftServe", [] { data()->setNaiYouNum(0); }, [](SaveFaceView* v) { v->addNaiYou(); }, "naiyou",
                 ""},
        SlotCase{"NegativeChocolate", [] { data()->setDressQiaoKeLiNum(-1); },
                 [](SaveFaceView* v) { v->addQiaoKeLi(true); }, "qiaokeli", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFaceTest, ADecorationOfZeroStaysEmptyAndCelebratesNothing) {
    // Compared with a count taken beforehand, since the recorder's total may already include
    // earlier starts.
    const int chimes = audio->startCount("lingling.mp3");
    view->addTangGuo(true);
    view->addShuiGuo(true);
    view->addQiaoKeLi(true);
    EXPECT_EQ(view->picture("tangguo"), "");
    EXPECT_EQ(confetti(), 0);
    EXPECT_EQ(audio->startCount("lingling.mp3"), chimes);
}

// The same number is put on twice, first without and then with the flag, so the flag alone
// accounts for the burst and the chime.
TEST_F(SaveFaceTest, ACelebratedDecorationThrowsConfettiFromItsSlotAndChimes) {
    data()->setDressShuiGuoNum(1);
    view->addShuiGuo(false);
    EXPECT_EQ(confetti(), 0) << "no celebration unless asked";
    const int chimes = audio->startCount("lingling.mp3");
    view->addShuiGuo(true);
    ASSERT_EQ(confetti(), 1);
    EXPECT_EQ(audio->startCount("lingling.mp3"), chimes + 1);
    // The newest child is last, and the assertion above has made sure that there is a burst.
    Node* burst = TovoEffectLayer::getInstance()->getChildren().back().get();
    // A slot's position is given in the space of "cream", so it is "cream" that converts it: (150,
    // 240) becomes (550, 395) in the world.
    const Vec2 slot = view->cream->convertToWorldSpace(view->slot("shuiguo")->getPosition());
    EXPECT_NEAR(burst->getPosition().x, slot.x, 0.01);
    EXPECT_NEAR(burst->getPosition().y, slot.y, 0.01);
}

// Runs one slot through 2, 3 and 0, celebrating each time. The second call must replace the first
// sprite, and the third must clear the slot without adding a third burst.
TEST_F(SaveFaceTest, RebuildingReplacesTheLayerAndZeroEmptiesIt) {
    data()->setDressQiaoKeLiNum(2);
    view->addQiaoKeLi(true);
    data()->setDressQiaoKeLiNum(3);
    view->addQiaoKeLi(true);
    EXPECT_EQ(view->picture("qiaokeli"), "5/1/qiaokeli1_3.png");
    data()->setDressQiaoKeLiNum(0);
    view->addQiaoKeLi(true);
    EXPECT_EQ(view->picture("qiaokeli"), "");
    EXPECT_EQ(confetti(), 2) << "one burst per decoration put on";
}

// The chocolate's picture name starts with the soft-serve's number, yet setting that number
// doesn't touch the slot: 1_4 stays until addQiaoKeLi runs again and makes it 2_4.
TEST_F(SaveFaceTest, AnotherFlavourChangesTheChocolateOnItsNextRebuild) {
    data()->setDressQiaoKeLiNum(4);
    view->addQiaoKeLi(false);
    data()->setNaiYouNum(2);
    EXPECT_EQ(view->picture("qiaokeli"), "5/1/qiaokeli1_4.png") << "nothing changes until the slot is rebuilt";
    view->addQiaoKeLi(false);
    EXPECT_EQ(view->picture("qiaokeli"), "5/1/qiaokeli2_4.png");
}

// ---- the capture

struct CaptureCase {
    const char* name;
    // The window is in fractional points, while the expected picture size is in whole pixels.
    engine::Size window;
    int pixelsWide, pixelsHigh;
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class CaptureTest : public SaveFaceTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, KeepsWhereAndHowBigTheIceCreamStood) {
    const CaptureCase& c = GetParam();
    // The window changes after the view was laid out, and the layout is fixed in code, so the ice
    // cream stays at (550, 395) in every case and only the picture around it changes.
    engine::Director::getInstance()->setWinSize(c.window);
    view->composeAll(false);
    view->onSaveFace();

    // Bound by reference on purpose: a RefPtr copy would be a third owner and upset the count
    // checked at the end.
    const RefPtr<engine::RenderTexture>& face = data()->getSaveFace();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->getTexture()->getPixelsWide(), c.pixelsWide);
    EXPECT_EQ(face->getTexture()->getPixelsHigh(), c.pixelsHigh);
    // "cream" stands at root position + root scale x its position.
    const Vec2 world{100 + 1.5f * 300, 20 + 1.5f * 250};
    // The anchor is the ice cream's place as a fraction of the window. In the 1024 x 680 case that
    // is 550 / 1024, about 0.537, and 395 / 680, about 0.581. The divisor is the untruncated
    // window size, which matters for the fractional case.
    EXPECT_FLOAT_EQ(face->getSprite()->getAnchorPoint().x, world.x / c.window.width);
    EXPECT_FLOAT_EQ(face->getSprite()->getAnchorPoint().y, world.y / c.window.height);
    // On screen it is 300 x 480 times 0.8 x 1.5.
    EXPECT_FLOAT_EQ(face->getContentSize().width, 360);
    // The content size is that of the ice cream and not of the picture, so it is the same for all
    // windows: 480 x 0.8 x 1.5 = 576.
    EXPECT_FLOAT_EQ(face->getContentSize().height, 576);
    // The game state's reference and the view's, as its child.
    EXPECT_EQ(face->getParent(), view.get());
    EXPECT_EQ(face->getReferenceCount(), 2u);
}

// The last case pins the rounding: 1000.9 x 600.5 points give 1000 x 600 pixels, cut off and not
// rounded to the nearest.
INSTANTIATE_TEST_SUITE_P(Windows, CaptureTest,
                         ::testing::Values(CaptureCase{"Design", {1024, 680}, 1024, 680},
                                           CaptureCase{"Wide", {2160, 1080}, 2160, 1080},
                                           CaptureCase{"FractionalSizeIsTruncated", {1000.9f, 600.5f}, 1000, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFaceTest, ThePictureHoldsTheIceCreamWhereItStoodAndNothingElse) {
    view->composeAll(false);
    view->onSaveFace();
    engine::Image picture = data()->getSaveFace()->newImage();
    // The pixel lookups below take one world unit as one pixel, which holds at this width.
    ASSERT_EQ(picture.getWidth(), 1024);
    auto alphaAt = [&](Vec2 world) {
        // World y grows upwards while the image's rows run from the top, so the row is flipped: in
        // a picture 680 high, y 395 is row 284. The - 1 keeps y 0 on the last row instead of one
        // past it.
        const int row = picture.getHeight() - 1 - static_cast<int>(world.y);
        // Four bytes a pixel with alpha last, hence x 4 + 3.
        return picture.getData()[(static_cast<std::size_t>(row) * picture.getWidth() + static_cast<int>(world.x)) * 4 + 3];
    };
    // The soft-serve fills the canvas' middle; the canvas' top corners are empty; beyond
    // the canvas nothing was drawn (not the view, not the background).
    EXPECT_EQ(alphaAt(view->cream->convertToWorldSpace({150, 240})), 255);
    // Eight units in from the canvas' top left corner, which is about (379.6, 673.4) in the world
    // and so still within the picture.
    EXPECT_EQ(alphaAt(view->cream->convertToWorldSpace({8, 472})), 0);
    EXPECT_EQ(alphaAt({20, 660}), 0);
}

// Follows the first picture's owners: the game state and this test once the view is gone, then
// this test alone after the second capture has taken its place in the game state.
TEST_F(SaveFaceTest, ASecondCaptureReleasesTheFirst) {
    view->composeAll(false);
    view->onSaveFace();
    RefPtr<engine::RenderTexture> first = data()->getSaveFace();
    // The layer's reference goes here and the fixture's on the next line. With either one left,
    // the view would live on and still hold the picture as its child, making the count 3.
    TovoMainLayer::getInstance()->removeAllChildren();
    view.reset();
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the game state keeps the picture after its view is gone";

    auto next = makeView();
    next->composeAll(false);
    next->onSaveFace();
    EXPECT_EQ(first->getReferenceCount(), 1u) << "only this test still holds the first picture";
    // Comparing addresses means something only because `first` keeps the old picture alive; its
    // memory can't have been reused for the new one.
    EXPECT_NE(data()->getSaveFace().get(), first.get());
    EXPECT_EQ(data()->getSaveFace()->getReferenceCount(), 2u);
}

// Here the view survives, so the second capture itself has to take the old picture out of the view
// as well as out of the game state. A missing parent and a count of 1 show that both let go.
TEST_F(SaveFaceTest, CapturingTwiceInOneViewLeavesOnePicture) {
    view->composeAll(false);
    view->onSaveFace();
    RefPtr<engine::RenderTexture> first = data()->getSaveFace();
    view->onSaveFace();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    int pictures = 0;
    // Adds 1 for each child that is a render texture; the UI root is a child too and adds nothing.
    for (const auto& child : view->getChildren()) pictures += dynamic_cast<engine::RenderTexture*>(child.get()) != nullptr;
    EXPECT_EQ(pictures, 1);
}

}  // namespace
