// The promotion panels filled from the local app list service: the apps panel's rows,
// slots, scrolling and taps; the exit dialog on the back key; the more-games buttons with
// their spark; the privacy button; and which links reach the host.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSettings.h"
#include "game/menus/HomeView.h"
#include "game/promo/AppView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/PromoLinks.h"
#include "host/Links.h"
#include "game/promo/TuiChuView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"
#include "tests/support/AppListFixture.h"
#include "tests/support/CountingView.h"
#include "tests/game/ParentsGateSupport.h"

using engine::InputEvent;
using engine::Node;
using engine::Vec2;

namespace {

using T = InputEvent::Type;

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

// The bounding box is in the parent's coordinates, so the parent's transform takes it to world
// space, where the touches are aimed. The node must have a parent; a detached root cannot be
// passed.
Vec2 centreOf(Node* node) {
    const engine::Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
    return {box.getMidX(), box.getMidY()};
}

// A null node gives an empty list, so the result of a failed lookup can be passed straight in. The
// pointers own nothing and hold only as long as the tree keeps the nodes.
std::vector<Node*> childrenOf(Node* node) {
    std::vector<Node*> out;
    if (node)
        for (const auto& child : node->getChildren()) out.push_back(child.get());
    return out;
}

// A missing label gives a text that differs from the app names, so the comparison fails with a
// readable message and no null is dereferenced.
std::string textOf(Node* slot) {
    auto* label = dynamic_cast<engine::Label*>(slot->getChildByName("name"));
    return label ? label->getString() : "(no label)";
}

// A hidden slot is written as "-" and not skipped, so an index in the result is still the index of
// the slot.
std::vector<std::string> visibleNames(Node* slots) {
    std::vector<std::string> names;
    for (Node* slot : childrenOf(slots)) names.push_back(slot->isVisible() ? slot->getName() : "-");
    return names;
}

int openedPages(host::RecordingHost* host) { return host->count("onApp"); }

// Searches from the newest call backwards, since other host calls may have followed the page. No
// page at all and a page without arguments both give an empty string.
std::string lastPage(host::RecordingHost* host) {
    for (auto it = host->calls().rbegin(); it != host->calls().rend(); ++it)
        if (it->method == "onApp") return it->args.empty() ? "" : it->args.front();
    return "";
}

class PromoPanelsTest : public AppListFixture {
protected:
    void SetUp() override {
        AppListFixture::SetUp();
        // Tests start on the select scene; the ones about the title change to SCENE_HOME
        // themselves.
        TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    }

    // Opens the panel through the dialog stack, which is what lets the back key close it later.
    // The returned pointer owns nothing once the local reference is gone, so it is good only while
    // the panel stays in the scene. A test that watches the panel leave has to hold its own
    // reference.
    AppView* openAppsPanel() {
        auto panel = TovoBaseView::create<AppView>();
        EXPECT_TRUE(TovoDialogStack::getInstance()->open(panel, scene()));
        tickSeconds(0.6);  // slid in
        return panel.get();
    }

    static Node* content(AppView* panel) { return panel->getUINode()->getChildByName("gundong"); }
    static Node* newSlots(AppView* panel) { return content(panel)->getChildByName("xin"); }
    static std::vector<Node*> hotRows(AppView* panel) {
        return childrenOf(content(panel)->getChildByName("gengduo"));
    }
    // Looked up on the UI node and not on the scrolled content. Its y is negative when the panel
    // can scroll, and the scroll limit is that value with its sign changed.
    static Node* end(AppView* panel) { return panel->getUINode()->getChildByName("end"); }

    // Input is only queued here, so one frame is run to have the press and the release handled
    // before the caller looks at the result.
    static void pressBack() {
        InputEvent e;
        e.key = engine::KeyCode::Back;
        e.type = T::KeyPressed;
        engine::Director::getInstance()->queueInput(e);
        e.type = T::KeyReleased;
        engine::Director::getInstance()->queueInput(e);
        tickSeconds(1.0 / 60);
    }

    // Collects all the matches instead of stopping at the first, so that a test can tell one
    // dialog from two lying on each other. A dialog that is still sliding out counts until it is
    // removed.
    static std::vector<Node*> exitDialogs() {
        std::vector<Node*> found;
        for (Node* child : childrenOf(scene()))
            if (child->getName() == "tuichu_view") found.push_back(child);
        return found;
    }

    // The HUD's button is a class derived from the title's, hence the wider return type, which
    // lets both go through moreGamesButtonShown(). Null means that the HUD has no such button.
    static MoreGamesView* hudMoreGames() {
        for (Node* child : childrenOf(TovoButtonLayer::getInstance()))
            if (auto* button = dynamic_cast<MoreGamesBtnView*>(child)) return button;
        return nullptr;
    }
    static MoreGamesView* titleMoreGames() {
        for (Node* child : childrenOf(TovoMainLayer::getInstance()->getUINode()))
            if (auto* button = dynamic_cast<MoreGamesView*>(child)) return button;
        return nullptr;
    }
    // Shown, and a tap on it opens the apps panel.
    static bool moreGamesButtonShown(MoreGamesView* view) {
        // A null view counts as not shown. The picture's own flag is not enough, because a visible
        // picture under a hidden ancestor is not on screen either.
        Node* picture = view ? view->getUINode()->getChildByName("moregames") : nullptr;
        return picture && picture->isVisible() && TovoScreenFit::ancestorsVisible(picture);
    }

    // A finger that goes down at `from`, moves there in steps and lifts at `to`.
    static void drag(Vec2 from, Vec2 to, int steps = 10) {
        touch(T::TouchBegan, from);
        // The cast keeps i / steps from being an integer division, which would give 0 until the
        // last step. With 10 steps a drag over 300 points moves 30 at a time, and the last move
        // already lies on `to`.
        for (int i = 1; i <= steps; ++i) touch(T::TouchMoved, from + (to - from) * (static_cast<float>(i) / steps));
        touch(T::TouchEnded, to);
    }
};

// --- the hot rows ---

struct RowsCase {
    const char* name;
    int hot;
    std::vector<std::string> rows;  // the row pictures, top to bottom
    // A row has five slot nodes however few apps it holds, and the spare ones are hidden. Six apps
    // fill the first row and leave one for the second, so this is 1.
    int shownInLastRow;
    bool scrolls;
};

// googletest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the bytes of the struct.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class HotRowsTest : public PromoPanelsTest, public testing::WithParamInterface<RowsCase> {};

TEST_P(HotRowsTest, BuildTheRowsTheCountAsksFor) {
    const RowsCase& c = GetParam();
    fetchAll(service.root("hot=" + std::to_string(c.hot)));
    if (c.hot == 0) {
        // An empty hot list stops every download: no app has a picture, every slot is hidden.
        ASSERT_EQ(AppManager::getInstance()->getHuoBaoApps().size(), 0u);
    }
    AppView* panel = openAppsPanel();
    const std::vector<Node*> rows = hotRows(panel);
    // This must stop the test on a mismatch: the loop below indexes c.rows by the panel's rows,
    // and rows.back() needs at least one row.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* bg = dynamic_cast<engine::Sprite*>(rows[r]->getChildByName("bg"));
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->getPictureName(), "apps/" + c.rows[r] + ".png") << "row " << r;
        // Rows are laid out downwards from the container's origin, so row 0 is at 0 and row 2 at
        // minus two row heights.
        EXPECT_FLOAT_EQ(rows[r]->getPositionY(), -AppView::kRowHeight * static_cast<float>(r)) << "row " << r;
        EXPECT_EQ(childrenOf(rows[r]->getChildByName("gengduo")).size(), 5u);
    }
    int shown = 0;
    for (Node* slot : childrenOf(rows.back()->getChildByName("gengduo"))) shown += slot->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, c.shownInLastRow);
    const float container = content(panel)->getChildByName("gengduo")->getPositionY();
    // The end marker lies one row height below the last row's position. With three rows that is
    // the container's y minus 2 and then 1 more, three row heights in all.
    EXPECT_FLOAT_EQ(end(panel)->getPositionY(), container + rows.back()->getPositionY() - AppView::kRowHeight);
    EXPECT_EQ(panel->getScrollEnabled(), c.scrolls);
    if (c.hot == 0) {
        EXPECT_EQ(visibleNames(newSlots(panel)), std::vector<std::string>(5, "-")) << "no picture was downloaded";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HotRowsTest,
    testing::Values(RowsCase{"NoneIsOneEmptySingleRow", 0, {"row_1ceng"}, 0, false},
                    RowsCase{"FiveIsOneSingleRow", 5, {"row_1ceng"}, 5, false},
                    RowsCase{"SixIsATopAndABottomRow", 6, {"row_shang", "row_xia"}, 1, true},
                    RowsCase{"ElevenHasOneMiddleRow", 11, {"row_shang", "row_zhong", "row_xia"}, 1, true},
                    RowsCase{"TwelveHasOneMiddleRow", 12, {"row_shang", "row_zhong", "row_xia"}, 2, true}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST_F(PromoPanelsTest, APanelStillOpenAtTeardownLeavesTheNextTestAFreshGame) {
    openAppsPanel();
    // The panel shows the banner again when it leaves the screen, as a teardown makes it.
    resetGameState();
    // Removing the open panel turns the banner flag on, so the reset has to leave it off after the
    // panel is gone. Otherwise the flag would leak into the next test.
    EXPECT_FALSE(TovoData::getInstance()->getBannerVisible());
}

TEST_F(PromoPanelsTest, AnAppWithoutItsPictureIsHiddenAndKeepsItsPlace) {
    // The service counts from 0, so these are the second hot app and the fourth new one. Both stay
    // in the lists without a picture, which is why the indexes below still match the slots.
    fetchAll(service.root("pic-hot-1=404,pic-new-3=404"));
    AppView* panel = openAppsPanel();
    const auto& hot = AppManager::getInstance()->getHuoBaoApps();
    const auto& fresh = AppManager::getInstance()->getXinApps();
    EXPECT_EQ(visibleNames(hotRows(panel)[0]->getChildByName("gengduo")),
              (std::vector<std::string>{hot[0].appName, "-", hot[2].appName, hot[3].appName, hot[4].appName}));
    EXPECT_EQ(visibleNames(newSlots(panel)),
              (std::vector<std::string>{fresh[0].appName, fresh[1].appName, fresh[2].appName, "-", fresh[4].appName}));
    Node* slot = childrenOf(newSlots(panel))[0];
    EXPECT_EQ(textOf(slot), fresh[0].appName);
    EXPECT_EQ(slot->getColor(), engine::Color3B::WHITE);
    // The icon fills the slot exactly, under the slot's own frame.
    auto* icon = dynamic_cast<engine::Sprite*>(childrenOf(slot).front());
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(icon->getLocalZOrder(), 0);
    // The content size is the picture's unscaled size, so the scale has to be multiplied in. Width
    // and height are checked separately because the two scales may differ.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), slot->getContentSize().width);
    EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScaleY(), slot->getContentSize().height);
}

TEST_F(PromoPanelsTest, APanelBuiltBeforeThePicturesArriveShowsNothingAndALaterOneShowsThem) {
    AppView* early = openAppsPanel();
    EXPECT_EQ(visibleNames(newSlots(early)), std::vector<std::string>(5, "-"));
    fetchAll(service.root());
    EXPECT_EQ(visibleNames(newSlots(early)), std::vector<std::string>(5, "-")) << "a built panel is not refilled";
    // Takes the first panel away at once, without its slide, so only the later one is in the
    // scene. `early` must not be used after this.
    early->removeFromParent();
    AppView* later = openAppsPanel();
    EXPECT_EQ(visibleNames(newSlots(later))[0], AppManager::getInstance()->getXinApps()[0].appName);
}

// --- taps and scrolling ---

TEST_F(PromoPanelsTest, ATapOnAnAppOpensItsPageAndThePanelStays) {
    fetchAll(service.root());
    AppView* panel = openAppsPanel();
    tap(centreOf(childrenOf(newSlots(panel))[2]));
    EXPECT_EQ(openedPages(recordingHost), 0) << "behind the parents' gate";
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(openedPages(recordingHost), 1);
    EXPECT_EQ(lastPage(recordingHost), "https://apps.example.com/new/2");
    // Slot 3 of row 1 comes after the five apps of row 0, so it is hot app 5 + 3 = 8, counted from
    // 0.
    tap(centreOf(childrenOf(hotRows(panel)[1]->getChildByName("gengduo"))[3]));
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(lastPage(recordingHost), "https://apps.example.com/hot/8");
    EXPECT_EQ(panel->getParent(), scene());
}

TEST_F(PromoPanelsTest, AMovementOfMoreThan20PointsIsAScrollNeverATap) {
    fetchAll(service.root());
    AppView* panel = openAppsPanel();
    const Vec2 app = centreOf(childrenOf(newSlots(panel))[1]);
    // Both drags end exactly on the app, so only the distance moved can keep them from being taps.
    // One goes sideways and one upwards, because either axis alone is enough.
    drag(app + Vec2{21, 0}, app);  // ends on the app
    drag(app + Vec2{0, -21}, app);
    EXPECT_EQ(openParentsGate(), nullptr) << "a scroll asks for no grown-up";
    EXPECT_EQ(openedPages(recordingHost), 0);
    // The limit holds for each axis by itself: 20 across and 20 down is about 28 points in a
    // straight line and still passes as a tap.
    drag(app + Vec2{20, -20}, app);  // 20 points is still a tap
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(openedPages(recordingHost), 1);
}

TEST_F(PromoPanelsTest, ScrollingStaysBetweenTheStartAndTheEnd) {
    fetchAll(service.root());  // twelve hot apps: three rows
    AppView* panel = openAppsPanel();
    ASSERT_TRUE(panel->getScrollEnabled());
    Node* moving = content(panel);
    // The content starts at 0 and moves up, to positive y, until it has travelled as far as the
    // end marker lies below the origin.
    const float limit = -end(panel)->getPositionY();
    ASSERT_GT(limit, 0);
    drag({500, 400}, {500, 100});  // pulling down at the start
    EXPECT_FLOAT_EQ(moving->getPositionY(), 0);
    drag({500, 100}, {500, 300});
    EXPECT_NEAR(moving->getPositionY(), 200, 0.5);  // the layout is at scale 1 at 1024 x 680
    // Four drags of 580 points ask for 2320 in all, far more than is needed, so the content has to
    // be stopped at the limit.
    for (int i = 0; i < 4; ++i) drag({500, 60}, {500, 640});
    EXPECT_FLOAT_EQ(moving->getPositionY(), limit);
    // A drag back moves the content at once by its full 50 points: the distance asked for beyond
    // the limit was dropped and does not have to be undone first.
    drag({500, 300}, {500, 250});
    EXPECT_NEAR(moving->getPositionY(), limit - 50, 0.5);
}

TEST_F(PromoPanelsTest, ASingleRowDoesNotScroll) {
    fetchAll(service.root("hot=4"));
    AppView* panel = openAppsPanel();
    EXPECT_FALSE(panel->getScrollEnabled());
    drag({500, 100}, {500, 600});
    EXPECT_FLOAT_EQ(content(panel)->getPositionY(), 0);
}

TEST_F(PromoPanelsTest, TwoAppsOfOneNameOpenTheFirstOnesLink) {
    // With dupnames two apps share a name. The link follows the name and not the slot, so a tap on
    // the second app opens the page of the first, in the panel and in the exit dialog alike.
    fetchAll(service.root("hot=dupnames,exit=dupnames"));
    AppView* panel = openAppsPanel();
    Node* second = childrenOf(hotRows(panel)[0]->getChildByName("gengduo"))[1];
    ASSERT_TRUE(second->isVisible());
    tap(centreOf(second));
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(lastPage(recordingHost), "https://apps.example.com/hot/0");

    pressBack();  // closes the panel
    tickSeconds(0.6);
    // With the panel gone the same key now opens the exit dialog, and the wait lets it slide in
    // before its slots are tapped.
    pressBack();
    tickSeconds(0.6);
    // at() throws when no dialog was opened, which fails the test here instead of reading past an
    // empty vector.
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    tap(centreOf(childrenOf(dialog->getUINode()->getChildByName("gengduo"))[1]));
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(lastPage(recordingHost), "https://apps.example.com/exit/0");
}

TEST_F(PromoPanelsTest, ANetworkLinkOfAnotherSchemeIsRefusedWithOneLine) {
    fetchAll(service.root("new=badlinks"));
    AppView* panel = openAppsPanel();
    // Capturing lasts until GetCapturedStderr(), so nothing in between may leave the test early.
    // The result of passParentsGate() is ignored for that reason too: for a refused link there is
    // no gate to pass.
    testing::internal::CaptureStderr();
    for (Node* slot : childrenOf(newSlots(panel))) {
        tap(centreOf(slot));
        passParentsGate();  // asked only for the link that is opened
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(openedPages(recordingHost), 1);
    // The scheme is compared without regard to case, and the link reaches the host as it was
    // written, capitals included.
    EXPECT_EQ(lastPage(recordingHost), "HTTPS://apps.example.com/good");
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://apps.example.com/x", "--help"})
        EXPECT_NE(log.find("not opening the app link '" + std::string(refused) + "'"), std::string::npos) << log;
}

TEST_F(PromoPanelsTest, TheCloseButtonSlidesThePanelOutWithTouchesOffAndTheBannerFollows) {
    fetchAll(service.root());
    // The banner is turned on first, so that the checks can see the panel hide it on opening and
    // bring it back on leaving.
    TovoSDKManager::showBanner();
    // Held here: the panel lets go of itself once it has slid out.
    engine::RefPtr<AppView> panel(openAppsPanel());
    EXPECT_FALSE(TovoData::getInstance()->getBannerVisible());
    Node* close = panel->getCloseLayout()->getChildByName("close");
    // Measured while the panel is at rest. The tap below goes to this old place a moment after the
    // slide has begun, when the slot has moved little.
    const Vec2 app = centreOf(childrenOf(newSlots(panel))[0]);
    tap(centreOf(close));
    tickSeconds(0.1);
    tap(app);  // sliding away: the panel takes no touch
    EXPECT_EQ(openedPages(recordingHost), 0);
    EXPECT_EQ(panel->getParent(), scene());
    tickSeconds(0.4);
    // Roughly half a second into the slide the panel must still be in the scene, and a tenth later
    // it must be gone.
    EXPECT_GT(panel->getPositionX(), 0) << "out to the right";
    tickSeconds(0.1);
    EXPECT_EQ(panel->getParent(), nullptr) << "removed once it is out";
    EXPECT_TRUE(TovoData::getInstance()->getBannerVisible());
}

TEST_F(PromoPanelsTest, ThePanelSlidesInFromTheLeftInHalfASecond) {
    auto panel = TovoBaseView::create<AppView>();
    const float width = engine::Director::getInstance()->getWinSize().width;
    // The panel is already off screen when it is created. The slide starts once it is added to the
    // scene, so the half second is counted from addChild().
    EXPECT_FLOAT_EQ(panel->getPositionX(), -width);
    scene()->addChild(panel);
    tickSeconds(0.1);
    EXPECT_GT(panel->getPositionX(), -width);
    EXPECT_LT(panel->getPositionX(), 0);
    tickSeconds(0.4);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 0);
}

// --- the exit dialog ---

// Back opens the exit dialog and back on it closes it: never a second one over it, and
// presses while it slides out change nothing.
TEST_F(PromoPanelsTest, TheBackKeyOpensOneExitDialogAndClosesItAgain) {
    fetchAll(service.root());
    pressBack();
    ASSERT_EQ(exitDialogs().size(), 1u);
    // The first of these presses starts closing the dialog. The next one, and the one 0.3 seconds
    // later, must neither open a second dialog nor start the slide again, or it would not be gone
    // at 0.6 seconds.
    pressBack();
    pressBack();
    tickSeconds(0.3);
    pressBack();
    EXPECT_EQ(exitDialogs().size(), 1u) << "sliding out";
    tickSeconds(0.3);
    EXPECT_TRUE(exitDialogs().empty());
    pressBack();
    ASSERT_EQ(exitDialogs().size(), 1u);
    // Looked up again, because the dialog of the first round has been removed and this is a new
    // one.
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs()[0]);
    ASSERT_NE(dialog, nullptr);
    tickSeconds(0.6);
    const auto& exitApps = AppManager::getInstance()->getTuiChuApps();
    EXPECT_EQ(visibleNames(dialog->getUINode()->getChildByName("gengduo")),
              (std::vector<std::string>{exitApps[0].appName, exitApps[1].appName, exitApps[2].appName,
                                        exitApps[3].appName}));

    tap(centreOf(dialog->getUINode()->getChildByName("close")));
    tickSeconds(0.6);
    EXPECT_TRUE(exitDialogs().empty());
    // Closing by the button must leave the dialog stack as the back key does. If the stack still
    // counted the dialog as open, this press would open nothing.
    pressBack();
    EXPECT_EQ(exitDialogs().size(), 1u) << "closed, the dialog opens again";
}

TEST_F(PromoPanelsTest, TheExitDialogIsModalAndItsAppsOpenTheirPageAndKeepItOpen) {
    fetchAll(service.root());
    pressBack();
    tickSeconds(0.6);
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    Node* slots = dialog->getUINode()->getChildByName("gengduo");
    // The start count runs through the whole test, so it is compared with its value before the
    // tap.
    const int clicks = audio->startCount("doudou.mp3");
    tap(centreOf(childrenOf(slots)[2]->getChildByName("wan")));  // the play badge counts as the app
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(lastPage(recordingHost), "https://apps.example.com/exit/2");
    EXPECT_EQ(audio->startCount("doudou.mp3"), clicks + 1);
    // Longer than the slide out takes, so a dialog that closed itself after the tap would be gone
    // by now.
    tickSeconds(1);
    EXPECT_EQ(exitDialogs().size(), 1u);

    auto below = TovoBaseView::create<CountingView>();
    // Covers the whole 1024 x 680 screen, so the tap at {40, 40} would reach this view if the
    // dialog let it through.
    below->setContentSize({1024, 680});
    TovoMainLayer::getInstance()->addUINode(below);
    tap({40, 40});  // nothing of the dialog is there, and nothing below gets it either
    EXPECT_EQ(below->touches, 0);
    EXPECT_EQ(audio->startCount("doudou.mp3"), clicks + 1) << "a tap on nothing plays nothing";
}

TEST_F(PromoPanelsTest, LeaveAsksTheHostToEndTheGame) {
    pressBack();
    tickSeconds(0.6);
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    tap(centreOf(dialog->getUINode()->getChildByName("tuichu")));
    EXPECT_EQ(recordingHost->count("onExit"), 1);
    // Leaving is only a request to the host. The dialog does not close itself on it.
    EXPECT_EQ(exitDialogs().size(), 1u);
}

TEST_F(PromoPanelsTest, WithEmptyListsThePanelsOpenEmptyAndNoButtonLeadsToThem) {
    std::string gone;
    {
        // The service lives only inside these braces. What remains is an address on which nothing
        // answers any more, so the requests fail.
        AppListService briefly;
        gone = briefly.root();
    }
    fetchAll(gone);  // the service has gone: refused
    EXPECT_EQ(AppManager::getInstance()->getTuiChuApps().size(), 0u);
    EXPECT_FALSE(moreGamesButtonShown(hudMoreGames()));
    // Opens the HUD's column and lets it settle, because the closed column alone could not show
    // that the button is missing there.
    TovoButtonLayer::getInstance()->onSetOn(nullptr);
    tickSeconds(0.5);
    EXPECT_FALSE(moreGamesButtonShown(hudMoreGames())) << "nor in the open column";

    AppView* panel = openAppsPanel();
    EXPECT_EQ(visibleNames(newSlots(panel)), std::vector<std::string>(5, "-"));
    ASSERT_EQ(hotRows(panel).size(), 1u);
    pressBack();  // closes the panel
    tickSeconds(0.6);
    pressBack();
    tickSeconds(0.6);
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    EXPECT_EQ(dialog->getUINode()->getChildByName("gengduo"), nullptr) << "laid out without its app area";
    // Has to stop the test if it fails, since centreOf() below dereferences the node.
    ASSERT_NE(dialog->getUINode()->getChildByName("tuichu"), nullptr);
    tap({512, 340});  // on the card, between the buttons
    EXPECT_EQ(openedPages(recordingHost), 0);
    tap(centreOf(dialog->getUINode()->getChildByName("tuichu")));
    EXPECT_EQ(recordingHost->count("onExit"), 1);
}

TEST_F(PromoPanelsTest, ListsWhosePicturesNeverArriveShowNoButton) {
    fetchAll(service.root("pic-exit-0=404,pic-exit-1=404,pic-exit-2=404,pic-exit-3=404"));
    // Shows that the list itself did arrive, so the missing app area below can only come from the
    // pictures.
    ASSERT_FALSE(AppManager::getInstance()->getTuiChuApps().empty());
    pressBack();
    tickSeconds(0.6);
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    EXPECT_EQ(dialog->getUINode()->getChildByName("gengduo"), nullptr) << "apps without pictures are not shown";
    EXPECT_TRUE(moreGamesButtonShown(hudMoreGames())) << "the new and hot apps' pictures did arrive";
}

TEST_F(PromoPanelsTest, TheButtonsAndTheExitDialogsAppsAppearWhenTheListsArrive) {
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    tickSeconds(0.5);
    MoreGamesView* title = titleMoreGames();
    ASSERT_NE(title, nullptr);
    // The button's node exists from the start and is merely not shown. The same pointer is
    // therefore checked again after the lists have arrived.
    EXPECT_FALSE(moreGamesButtonShown(title));
    pressBack();
    tickSeconds(0.6);
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    EXPECT_EQ(dialog->getUINode()->getChildByName("gengduo"), nullptr);

    fetchAll(service.root());  // runs frames until every picture is in
    EXPECT_TRUE(moreGamesButtonShown(title));
    // Asked for again, because the area was null before and is added to the dialog that is already
    // open.
    Node* slots = dialog->getUINode()->getChildByName("gengduo");
    ASSERT_NE(slots, nullptr) << "the open dialog gains its app area";
    EXPECT_EQ(visibleNames(slots).size(), 4u);
    EXPECT_EQ(visibleNames(slots)[0], AppManager::getInstance()->getTuiChuApps()[0].appName);
    tap(centreOf(childrenOf(slots)[0]));
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(openedPages(recordingHost), 1);

    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    tickSeconds(0.5);
    EXPECT_TRUE(moreGamesButtonShown(hudMoreGames()));
}

TEST_F(PromoPanelsTest, WithTheOtherGamesSwitchedOffNoButtonAndNoExitAppShows) {
    fetchAll(service.root());
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    tickSeconds(0.5);
    ASSERT_TRUE(moreGamesButtonShown(hudMoreGames()));
    // Nothing is fetched again in this test. One frame after the setting changes the button must
    // follow it, in both directions, with the lists still loaded.
    TovoSettings::getInstance()->setShowOtherGames(false);  // as the parents' panel does
    tickSeconds(1.0 / 60);
    EXPECT_FALSE(moreGamesButtonShown(hudMoreGames()));
    // The exit dialog must still open with the setting off, since it also holds the button for
    // leaving the game; only its apps are left out.
    pressBack();
    tickSeconds(0.6);
    auto* dialog = dynamic_cast<TuiChuView*>(exitDialogs().at(0));
    EXPECT_EQ(dialog->getUINode()->getChildByName("gengduo"), nullptr) << "laid out without its app area";
    ASSERT_NE(dialog->getUINode()->getChildByName("tuichu"), nullptr);
    pressBack();
    tickSeconds(0.6);
    TovoSettings::getInstance()->setShowOtherGames(true);
    tickSeconds(1.0 / 60);
    EXPECT_TRUE(moreGamesButtonShown(hudMoreGames()));
}

// --- the buttons ---

TEST_F(PromoPanelsTest, TheSparkRunsRoundTheMoreGamesButtonFourSecondsALap) {
    auto button = TovoBaseView::create<MoreGamesView>();
    scene()->addChild(button);
    Node* picture = button->getUINode()->getChildByName("moregames");
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.5f);
    engine::ParticleSystem* spark = nullptr;
    // Keeps the first particle system found among the picture's children.
    for (Node* child : childrenOf(picture)) spark = spark ? spark : dynamic_cast<engine::ParticleSystem*>(child);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getFile(), "moregames/anniu_gen.plist");
    const engine::Size size = picture->getContentSize();
    // The expected place after each second. The lap begins at {0, 0} and takes one second a side
    // whatever its length, so the bottom right corner comes after 1 second and the start again
    // after 4. The fifth entry shows that a second lap follows.
    const Vec2 corners[] = {{size.width, 0}, {size.width, size.height}, {0, size.height}, {0, 0}, {size.width, 0}};
    for (const Vec2& corner : corners) {
        tickSeconds(1);
        // Half a point is allowed because a frame need not fall exactly on the moment a corner is
        // reached.
        EXPECT_NEAR(spark->getPositionX(), corner.x, 0.5);
        EXPECT_NEAR(spark->getPositionY(), corner.y, 0.5);
    }
}

TEST_F(PromoPanelsTest, TheTitlesButtonsOpenTheAppsPanelAndThePrivacyPage) {
    fetchAll(service.root());
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    tickSeconds(1.5);
    Node* title = TovoMainLayer::getInstance()->getUINode();
    MoreGamesView* moreGames = nullptr;
    YinSiZhengCeShuPingView* privacy = nullptr;
    for (Node* child : childrenOf(title)) {
        moreGames = moreGames ? moreGames : dynamic_cast<MoreGamesView*>(child);
        privacy = privacy ? privacy : dynamic_cast<YinSiZhengCeShuPingView*>(child);
    }
    ASSERT_TRUE(moreGames && privacy);

    tap(centreOf(moreGames->getUINode()->getChildByName("moregames")));
    // The newest child of the scene is the last one, so an opened panel is found at the back.
    ASSERT_NE(dynamic_cast<AppView*>(childrenOf(scene()).back()), nullptr);
    // Taken away at once so that it does not lie over the privacy button, which is tapped next.
    childrenOf(scene()).back()->removeFromParent();

    Node* variants = privacy->getUINode()->getChildByName("yinsizhengce");
    Node* shown = nullptr;
    for (Node* v : childrenOf(variants)) {
        // Just the variant tagged 2 may be visible. `shown` keeps it, as its centre is where the
        // taps below have to go.
        EXPECT_EQ(v->isVisible(), v->getTag() == 2) << v->getName();
        if (v->isVisible()) shown = v;
    }
    ASSERT_NE(shown, nullptr);
    // A press counts only when it is also lifted on the button. This one must neither call the
    // host nor bring up the parents' gate.
    touch(T::TouchBegan, centreOf(shown));
    touch(T::TouchEnded, {900, 600});  // lifted elsewhere: nothing
    EXPECT_EQ(recordingHost->count("onYinSiZhengCe"), 0);
    EXPECT_EQ(openParentsGate(), nullptr);
    tap(centreOf(shown));
    ASSERT_TRUE(passParentsGate());
    EXPECT_EQ(recordingHost->count("onYinSiZhengCe"), 1);
    // Counts over the whole test, the tap on the more-games button and the abandoned press
    // included, so the sound was started once in all of it.
    EXPECT_EQ(audio->startCount("doudou.mp3"), 1);
}

TEST_F(PromoPanelsTest, TheHudsMoreGamesButtonSitsInTheColumnOnScreenAndOpensThePanel) {
    fetchAll(service.root());
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    Node* button = nullptr;
    for (Node* child : childrenOf(hud)) button = button ? button : dynamic_cast<MoreGamesBtnView*>(child);
    ASSERT_NE(button, nullptr);
    // The static_cast is sound because the loop above stored only nodes that passed the
    // dynamic_cast to this type.
    Node* picture = static_cast<MoreGamesBtnView*>(button)->getUINode()->getChildByName("moregames");
    tickSeconds(0.5);
    // Taken after half a second, when the HUD has settled, so that the comparison measures the
    // opening of the column and nothing else.
    const float closedY = button->getPositionY();
    hud->onSetOn(hud);
    tickSeconds(0.5);
    // The column opens downwards, so the button's y becomes smaller. That is why the lower edge is
    // then checked against 0.
    EXPECT_LT(button->getPositionY(), closedY);
    const engine::Rect box = picture->getParent()->getNodeToWorldTransform().applyToRect(picture->getBoundingBox());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_GE(box.getMinY(), 0) << "the open column keeps the button on screen";
    EXPECT_LE(box.getMaxX(), win.width);

    tap(centreOf(picture));
    EXPECT_NE(dynamic_cast<AppView*>(childrenOf(scene()).back()), nullptr);
}

// --- links ---

struct LinkCase {
    const char* name;
    const char* link;
    bool opens;
};

// Needs no game fixture, as the check takes just the link's text and answers yes or no.
class WebLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(WebLinkTest, OnlyWebPagesPass) { EXPECT_EQ(host::isWebLink(GetParam().link), GetParam().opens); }

INSTANTIATE_TEST_SUITE_P(
    Links, WebLinkTest,
    testing::Values(LinkCase{"Https", "https://apps.example.com/app?id=3", true},
                    LinkCase{"HttpUpperCase", "HTTP://apps.example.com", true},
                    LinkCase{"File", "file:///etc/passwd", false}, LinkCase{"Javascript", "javascript:alert(1)", false},
                    LinkCase{"Ftp", "ftp://apps.example.com", false}, LinkCase{"Intent", "intent://x#Intent;end", false},
                    LinkCase{"AnOption", "--help", false}, LinkCase{"Empty", "", false},
                    LinkCase{"NoHost", "https:///etc/passwd", false}, LinkCase{"JustTheScheme", "https://", false},
                    LinkCase{"Space", "https://a.example.com/x y", false},
                    LinkCase{"NewLine", "https://a.example.com/\n--x", false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
