// The parents' gate before every way out of the game: passed, the way out is taken once;
// a wrong key, a tap beside the keys or the back key close it and nothing reaches the
// host. It stands over the screenshot and exit dialogs, and its numbers change.
#include "game/frame/TovoParentsGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/scene/Label.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/menus/HomeView.h"
#include "game/menus/ParentsPanelView.h"
#include "game/menus/PrintScreenView.h"
#include "game/promo/PromoLinks.h"
#include "game/promo/TuiChuView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"
#include "tests/support/GameFixture.h"
#include "tests/game/ParentsGateSupport.h"

using engine::InputEvent;
using engine::Node;
using engine::Vec2;

namespace {

// Gives the point for a tap on a node as it stands now. Some tests keep the point and tap it
// later, when another dialog covers the node.
Vec2 centreOf(const Node* node) {
    const engine::Rect box = scenario::boxOnScreen(node);
    return {box.getMidX(), box.getMidY()};
}

// Can be null while no scene runs, which is why parentsPanel() tests it before looking for a
// child.
engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

class ParentsGateTest : public GameFixture {
protected:
    // Press and release are both queued before one frame of 1/60 s runs, so the whole key press
    // has been delivered on return. What opens with a delay needs more time: the exit dialog test
    // ticks another 0.6 s.
    static void pressBack() {
        InputEvent e;
        e.key = engine::KeyCode::Back;
        e.type = InputEvent::Type::KeyPressed;
        engine::Director::getInstance()->queueInput(e);
        e.type = InputEvent::Type::KeyReleased;
        engine::Director::getInstance()->queueInput(e);
        tickSeconds(1.0 / 60);
    }
    // The 1.5 s after the change let the new screen come in before a test taps or opens anything
    // on it.
    static void toScreen(int scene) {
        TovoScreenManager::getInstance()->changeScene(scene, false);
        tickSeconds(1.5);
    }
    // Searches the UI layer by type and returns the first dialog, or null when none is open. Tests
    // compare the pointer to tell that the same dialog is still there, not a new one.
    static PrintScreenView* printScreenDialog() {
        for (const auto& child : TovoUiLayer::getInstance()->getChildren())
            if (auto* dialog = dynamic_cast<PrintScreenView*>(child.get())) return dialog;
        return nullptr;
    }
    // Null stands for both no scene and no panel, so a test can use it directly to show that
    // nothing opened.
    static ParentsPanelView* parentsPanel() {
        return scene() ? dynamic_cast<ParentsPanelView*>(scene()->getChildByName(ParentsPanelView::kName)) : nullptr;
    }
    // A key that is not the next one to tap.
    static int wrongKey(TovoParentsGate* gate) { return (gate->getCode()[static_cast<std::size_t>(gate->getTapped())] + 1) % 10; }
};

// --- each way out: asked for, then the host call it leads to ---

struct WayOut {
    // Becomes the first part of the test case's name, so it must be unique in the table and made
    // of letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<void()> ask;   // opens the gate the way a child's tap does
    std::function<void()> take;  // what a grown-up does past the gate to reach the host
    // The name under which the recording host counts the call; it must match that host's spelling,
    // or the count stays at 0.
    const char* method;
};

// Second step of the two ways out that lead through the panel: passing the gate opens the panel,
// and only its "page" button reaches the host. The ASSERT leaves this function alone, not the
// test, which then fails on its count of host calls.
void tapPanelPage() {
    ParentsPanelView* panel = dynamic_cast<ParentsPanelView*>(scene()->getChildByName(ParentsPanelView::kName));
    ASSERT_NE(panel, nullptr) << "the gate opens the parents' panel";
    tapGateAt(centreOf(panel->getUINode()->getChildByName("page")));
}

// Takes a function to find the node, not the node itself, because the title's nodes exist only
// once its screen has been entered. The search runs right before the tap.
void tapTitleNode(const std::function<Node*(Node*)>& find) {
    Node* title = TovoMainLayer::getInstance()->getUINode();
    ASSERT_NE(title, nullptr);
    tapGateAt(centreOf(find(title)));
}

// The table is filled before main runs, when there is no scene yet, so the entries hold functions
// that do their lookups when called. The last three have an empty take: for them passing the gate
// is itself what leads to the host call.
const WayOut kWaysOut[] = {
    {"hud_common",
     [] {
         TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
         testclock::tickSeconds(0.5);
         TovoButtonLayer::getInstance()->onCommon(nullptr);
     },
     tapPanelPage, "showCommon"},
    {"title_common",
     [] {
         TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
         testclock::tickSeconds(1.5);
         // Two steps down: the layer's node is the view, and the view's own node is the layout
         // that holds "common".
         tapTitleNode([](Node* title) { return static_cast<TovoBaseView*>(title)->getUINode()->getChildByName("common"); });
     },
     tapPanelPage, "onCommon"},
    {"privacy",
     [] {
         TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
         testclock::tickSeconds(1.5);
         tapTitleNode([](Node* title) -> Node* {
             // The label has several variants under one parent, and the tap has to land on the one
             // being shown, so the hidden ones are skipped.
             for (const auto& child : title->getChildren())
                 if (auto* privacy = dynamic_cast<YinSiZhengCeShuPingView*>(child.get()))
                     for (const auto& variant : privacy->getUINode()->getChildByName("yinsizhengce")->getChildren())
                         if (variant->isVisible()) return variant.get();
             return nullptr;
         });
     },
     [] {}, "onYinSiZhengCe"},
    {"app_link",
     [] {
         TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
         testclock::tickSeconds(0.5);
         promoOpenAppLink("https://apps.example.com/one");
     },
     [] {}, "onApp"},
    {"email",
     [] {
         TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
         testclock::tickSeconds(0.5);
         // The e-mail button exists only inside the screenshot dialog, so that is opened first. If
         // no dialog comes up, nothing is tapped and the test fails on the missing gate.
         TovoButtonLayer::getInstance()->onSave(nullptr);
         for (const auto& child : TovoUiLayer::getInstance()->getChildren())
             if (auto* dialog = dynamic_cast<PrintScreenView*>(child.get()))
                 tapGateAt(centreOf(dialog->getUINode()->getChildByName("email")));
     },
     [] {}, "sendEmailPrintScreen"},
};

// The order matters: wayOutCase uses the value as an index into its list of names, so a new answer
// needs its name at the same place there and an entry in the instantiation below.
enum class Answer { Passed, WrongKey, TapBeside, BackKey };

// Combine delivers tuples, hence the parameter type. With five ways out and four answers it gives
// 20 cases, each with a fixture of its own.
class WayOutTest : public ParentsGateTest, public ::testing::WithParamInterface<std::tuple<WayOut, Answer>> {};

TEST_P(WayOutTest, GoesToTheHostOnceOnlyWhenTheGateIsPassed) {
    const auto& [way, answer] = GetParam();
    way.ask();
    TovoParentsGate* gate = openParentsGate();
    ASSERT_NE(gate, nullptr) << "asked for a grown-up";
    EXPECT_EQ(TovoDialogStack::getInstance()->getTopDialog(), gate);
    // Asking must not reach the host by itself. Without this check a call made too early could
    // pass for the one expected at the end.
    EXPECT_EQ(recordingHost->count(way.method), 0);
    switch (answer) {
    case Answer::Passed:
        // Has to hold before take runs, since two of the ways tap a panel that opens only past the
        // gate.
        ASSERT_TRUE(passParentsGate());
        way.take();
        break;
    case Answer::WrongKey:
        tapGateAt(gateKeyCentre(gate, gate->getCode()[0]));  // one right, then one wrong
        // After the right key getTapped() has moved on, so wrongKey works from the second number.
        // It adds one and wraps at ten: if 9 is wanted, it taps 0, a key that exists and is sure
        // to be wrong.
        tapGateAt(gateKeyCentre(gate, wrongKey(gate)));
        break;
    case Answer::TapBeside:
        tapGateAt(centreOf(gate->getUINode()->getChildByName("tu")));
        break;
    case Answer::BackKey:
        pressBack();
        break;
    }
    tickSeconds(1.0);  // what a request schedules (the e-mail's 0.3 s) has happened
    EXPECT_EQ(openParentsGate(), nullptr);
    // An exact count, so a way out taken twice fails just like one not taken at all.
    EXPECT_EQ(recordingHost->count(way.method), answer == Answer::Passed ? 1 : 0);
    // The host count alone would miss a panel that opened after a wrong answer, because the panel
    // calls the host only when its page button is tapped.
    if (answer != Answer::Passed) {
        EXPECT_EQ(parentsPanel(), nullptr);
    }
}

// Joins the two parts into names such as "hud_common_wrong_key", made from the first way and the
// answer with value 1.
std::string wayOutCase(const ::testing::TestParamInfo<std::tuple<WayOut, Answer>>& info) {
    static const char* const kAnswers[] = {"passed", "wrong_key", "tap_beside", "back_key"};
    return std::string(std::get<0>(info.param).name) + "_" + kAnswers[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Gate, WayOutTest,
    ::testing::Combine(::testing::ValuesIn(kWaysOut),
                       ::testing::Values(Answer::Passed, Answer::WrongKey, Answer::TapBeside, Answer::BackKey)),
    wayOutCase);

// --- over the dialogs ---

TEST_F(ParentsGateTest, StandsOverTheScreenshotDialogWhichSavesToTheGalleryWithoutIt) {
    toScreen(SCENE_SELECT);
    TovoButtonLayer::getInstance()->onSave(nullptr);
    PrintScreenView* dialog = printScreenDialog();
    ASSERT_NE(dialog, nullptr);
    // Kept as a point because the same spot is tapped three times: with the dialog on top, with
    // the gate over it, and after the gate has gone.
    const Vec2 photo = centreOf(dialog->getUINode()->getChildByName("photo"));
    tapGateAt(photo);
    tickSeconds(0.5);
    EXPECT_EQ(openParentsGate(), nullptr) << "the gallery keeps the picture on the device";
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 1);

    tapGateAt(centreOf(dialog->getUINode()->getChildByName("email")));
    TovoParentsGate* gate = openParentsGate();
    ASSERT_NE(gate, nullptr);
    // Two entries, the screenshot dialog and the gate above it; the gate is added to the stack and
    // does not replace the dialog.
    EXPECT_EQ(TovoDialogStack::getInstance()->getDialogCount(), 2u);
    EXPECT_EQ(TovoDialogStack::getInstance()->getTopDialog(), gate);
    EXPECT_GT(gate->getLocalZOrder(), TovoUiLayer::getInstance()->getLocalZOrder()) << "drawn over the dialog";
    tapGateAt(photo);  // the dialog's own button lies under the gate: a wrong answer
    tickSeconds(0.5);
    EXPECT_EQ(openParentsGate(), nullptr);
    // Still 1: the tap that closed the gate was not handed down to the photo button under it.
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 1);
    EXPECT_EQ(printScreenDialog(), dialog) << "the dialog stays open under the gate";

    tapGateAt(centreOf(dialog->getUINode()->getChildByName("email")));
    pressBack();  // closes the gate only
    EXPECT_EQ(openParentsGate(), nullptr);
    EXPECT_EQ(printScreenDialog(), dialog);
    tapGateAt(photo);  // the dialog answers again
    tickSeconds(0.5);
    // The count going from 1 to 2 shows that the dialog takes taps again, which the pointer
    // comparison above could not.
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 2);
    EXPECT_EQ(recordingHost->count("sendEmailPrintScreen"), 0);
}

TEST_F(ParentsGateTest, StandsOverTheExitDialogAndBackClosesOnlyTheGate) {
    toScreen(SCENE_SELECT);
    pressBack();
    tickSeconds(0.6);
    // The exit dialog hangs on the scene itself under this name, so it is looked up there and not
    // in the UI layer as the screenshot dialog is.
    Node* exitDialog = scene()->getChildByName("tuichu_view");
    ASSERT_NE(exitDialog, nullptr);
    promoOpenAppLink("https://apps.example.com/two");  // what the dialog's app slots do
    TovoParentsGate* gate = openParentsGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(TovoDialogStack::getInstance()->getTopDialog(), gate);
    const Vec2 leave = centreOf(static_cast<TovoBaseView*>(exitDialog)->getUINode()->getChildByName("tuichu"));
    promoOpenAppLink("https://apps.example.com/two");  // a second ask opens no second gate
    // The exit dialog and one gate. A second gate from the repeated ask would make it 3, and one
    // press of back would then leave a gate open.
    EXPECT_EQ(TovoDialogStack::getInstance()->getDialogCount(), 2u);
    pressBack();
    EXPECT_EQ(openParentsGate(), nullptr);
    EXPECT_EQ(scene()->getChildByName("tuichu_view"), exitDialog) << "back closed the gate, not the dialog";
    EXPECT_EQ(recordingHost->count("onApp"), 0);
    tapGateAt(leave);
    EXPECT_EQ(recordingHost->count("onExit"), 1) << "the dialog answers again";
}

// --- the task ---

TEST_F(ParentsGateTest, TheNumbersAreWrittenInWordsAndChangeEveryTime) {
    toScreen(SCENE_SELECT);
    // A set drops repeats, so its size after the loop is the number of different codes seen.
    std::set<std::vector<int>> codes;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(TovoParentsGate::ask(nullptr));
        TovoParentsGate* gate = openParentsGate();
        ASSERT_NE(gate, nullptr);
        ASSERT_EQ(gate->getCode().size(), static_cast<std::size_t>(TovoParentsGate::kCodeLength));
        std::string words;
        // The separator goes before every word but the first, which gives the "one, two" form the
        // label is compared with.
        for (int digit : gate->getCode()) words += (words.empty() ? "" : ", ") + std::string(TovoParentsGate::numberWord(digit));
        EXPECT_EQ(static_cast<engine::Label*>(gate->getUINode()->getChildByName("code"))->getString(), words);
        codes.insert(gate->getCode());
        // The gate has to go before the next round, since ask() returns false while one is open
        // and the ASSERT above would fail.
        pressBack();
    }
    // The 20 rounds may contain one repeat, as chance can draw the same code twice; a second
    // repeat fails.
    EXPECT_GE(codes.size(), 19u) << "a child cannot learn the answer";
}

TEST_F(ParentsGateTest, EachRightKeyFillsADotAndOnlyTheLastOnePasses) {
    toScreen(SCENE_SELECT);
    int passed = 0;
    ASSERT_TRUE(TovoParentsGate::ask([&passed] { ++passed; }));
    EXPECT_FALSE(TovoParentsGate::ask(nullptr)) << "one gate at a time";
    TovoParentsGate* gate = openParentsGate();
    auto* dots = static_cast<engine::Label*>(gate->getUINode()->getChildByName("dots"));
    // Builds the expected line from the number of keys tapped: filled dots first, hollow ones for
    // the rest, with a single space between them.
    auto dotsFor = [](int tapped) {
        std::string text;
        for (int i = 0; i < TovoParentsGate::kCodeLength; ++i) text += std::string(i ? " " : "") + (i < tapped ? "\u25cf" : "\u25cb");
        return text;
    };
    EXPECT_EQ(dots->getString(), dotsFor(0));
    // A copy, needed because the last right key closes the gate, after which the gate pointer must
    // not be used.
    const std::vector<int> code = gate->getCode();
    // Stops one short of the end. Writing i + 1 < size() instead of i < size() - 1 also avoids the
    // unsigned wrap an empty code would cause.
    for (std::size_t i = 0; i + 1 < code.size(); ++i) tapGateAt(gateKeyCentre(gate, code[i]));
    EXPECT_EQ(dots->getString(), dotsFor(TovoParentsGate::kCodeLength - 1));
    // Looks at the first two dots after all but the last key were tapped, so it needs a code of at
    // least three numbers.
    EXPECT_EQ(dots->getString().rfind("\u25cf \u25cf", 0), 0u) << "a filled dot for each right key";
    EXPECT_EQ(passed, 0);
    // One click for each right key so far. It relies on nothing earlier in the test having played
    // the same sound.
    EXPECT_EQ(audio->startCount("click_btn.mp3"), TovoParentsGate::kCodeLength - 1);
    tapGateAt(gateKeyCentre(gate, code.back()));
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(openParentsGate(), nullptr);
    EXPECT_EQ(TovoDialogStack::getInstance()->getDialogCount(), 0u);
}

TEST_F(ParentsGateTest, AWrongAnswerClosesItQuietly) {
    toScreen(SCENE_SELECT);
    int passed = 0;
    ASSERT_TRUE(TovoParentsGate::ask([&passed] { ++passed; }));
    TovoParentsGate* gate = openParentsGate();
    // Both counts are taken with the gate already open, so the sounds of getting there do not
    // matter. The second covers every call to the audio engine, not just this click.
    const int clicks = audio->startCount("click_btn.mp3");
    const std::size_t effects = audio->calls().size();
    tapGateAt(gateKeyCentre(gate, wrongKey(gate)));
    EXPECT_EQ(openParentsGate(), nullptr);
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks);
    EXPECT_EQ(audio->calls().size(), effects) << "no sound at all";
    tapGateAt({512, 340});  // the screen below answers again: no dialog holds it
    EXPECT_EQ(TovoDialogStack::getInstance()->getDialogCount(), 0u);
}

TEST_F(ParentsGateTest, ItsLayoutHasEveryNodeAndPictureItUses) {
    toScreen(SCENE_SELECT);
    ASSERT_TRUE(TovoParentsGate::ask(nullptr));
    TovoParentsGate* gate = openParentsGate();
    // The names come from the gate's own list, so a node added there is checked here too. EXPECT
    // lets one run report all that are missing.
    for (const char* name : TovoParentsGate::kLayoutNodes) EXPECT_NE(gate->getUINode()->getChildByName(name), nullptr) << name;
    for (int digit = 0; digit < 10; ++digit) {
        auto* label = dynamic_cast<engine::Label*>(
            gate->getUINode()->getChildByName("key" + std::to_string(digit))->getChildByName("digit"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(digit));
    }
    // Closes the gate so that the panel is examined with nothing else open.
    pressBack();
    ASSERT_TRUE(ParentsPanelView::open(nullptr));
    for (const char* name : ParentsPanelView::kLayoutNodes)
        EXPECT_NE(parentsPanel()->getUINode()->getChildByName(name), nullptr) << name;
}

}  // namespace
