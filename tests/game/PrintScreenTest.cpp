// The screenshot dialog and its manager: what the capture holds, when the file is written
// and the host asked, and the dialog's touches, banner and effect layer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "engine/scene/Label.h"
#include "game/menus/PrintScreenView.h"
#include "game/menus/TovoPrintScreenManager.h"
#include "host/HostBridge.h"
#include "tests/support/CountingView.h"
#include "tests/support/GameFixture.h"
#include "tests/game/ParentsGateSupport.h"

namespace fs = std::filesystem;
using engine::Node;
using engine::Vec2;

namespace {

// The bounding box is in the parent's coordinates, so the parent's transform is applied and not
// the node's own, which would count its position and scale twice. The node must therefore have a
// parent already.
engine::Rect worldBox(Node* node) {
    return node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
}
Vec2 centreOf(Node* node) {
    const engine::Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

// Share of pixels whose colour (not alpha) differs by more than a small tolerance.
double colourDifference(const engine::Image& a, const engine::Image& b) {
    // Pictures of different sizes count as wholly different. Returning here also keeps the loop
    // below from indexing past the smaller buffer.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return 1.0;
    const std::size_t pixels = static_cast<std::size_t>(a.getWidth()) * a.getHeight();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        // Pixels are four bytes each, and the fourth, alpha, is skipped. The worst channel
        // decides: (100, 100, 100) against (100, 117, 100) gives 17 and counts as different, while
        // a gap of 16 still counts as equal.
        for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(a.getData()[i * 4 + ch] - b.getData()[i * 4 + ch]));
        differing += worst > 16 ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

// Fixture that drives the real dialog: it opens it through the HUD's save handler, finds it again
// on the UI layer, taps its buttons by position and reads what reached the recording host. The
// manager and the layers are singletons, so a test must not assume a fresh one beyond what SetUp
// restores.
class PrintScreenTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The manager is one instance for the whole process. Tests here count on starting with no
        // saved picture and no texture of another size, such as the 1023 by 679 one that a test
        // below makes.
        TovoPrintScreenManager::getInstance()->reset();
        // The sound switch outlives a session; a test before this one may have left it off.
        if (!TovoSoundManager::getInstance()->getIsSoundOn()) TovoSoundManager::getInstance()->onPlaySound();
    }

    // The select screen, as the HUD's save button finds it.
    PrintScreenView* openOverSelect() {
        TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
        tickSeconds(0.5);
        return openDialog();
    }
    // Calls the HUD's handler directly, with no sender and no touch. The result is null if no
    // dialog landed on the UI layer, so a test that goes on to use it should check first.
    PrintScreenView* openDialog() {
        TovoButtonLayer::getInstance()->onSave(nullptr);
        return openedDialog();
    }
    // Looks among the direct children of the UI layer. Null is how the tests recognise a closed
    // dialog, and if there were several the last one added to the list would be returned.
    static PrintScreenView* openedDialog() {
        PrintScreenView* found = nullptr;
        for (const auto& child : TovoUiLayer::getInstance()->getChildren())
            if (auto* dialog = dynamic_cast<PrintScreenView*>(child.get())) found = dialog;
        return found;
    }
    static Node* button(PrintScreenView* dialog, const char* name) { return dialog->getUINode()->getChildByName(name); }
    // Sends a touch to the button's centre on screen instead of calling its handler, so the layout
    // and the touch handling are tested along with the action.
    void tapButton(PrintScreenView* dialog, const char* name) { tap(centreOf(button(dialog, name))); }

    // Keeps the order of the calls and drops unrelated ones such as the banner's, so a test can
    // compare the whole list exactly and notice a repeated or misplaced request.
    std::vector<std::string> screenshotCalls() const {
        std::vector<std::string> calls;
        for (const auto& call : recordingHost->calls())
            if (call.method == "getSDPictures" || call.method == "savePrintScreen" ||
                call.method == "sendEmailPrintScreen")
                calls.push_back(call.method);
        return calls;
    }
};

TEST_F(PrintScreenTest, TheSaveButtonOpensTheDialogWithTheShutterSoundAndClosesThePanel) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    // The panel is opened first, otherwise the check at the end that it is closed would hold
    // without onSave doing anything.
    hud->onSetOn(hud);
    tickSeconds(0.5);
    // Counted only now because the steps above may have clicked already; the check below then sees
    // just the one click that onSave adds.
    const int clicks = audio->startCount("click_btn.mp3");
    hud->onSave(hud);
    ASSERT_NE(openedDialog(), nullptr);
    EXPECT_EQ(audio->startCount("xiangji.mp3"), 1);
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks + 1);
    tickSeconds(0.5);
    EXPECT_FALSE(hud->isPanelOpen());
    EXPECT_TRUE(screenshotCalls().empty()) << "opening alone neither writes nor asks the host";
}

TEST_F(PrintScreenTest, TheCaptureHoldsTheSceneWithoutTheHudAndTheEffects) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    tickSeconds(0.5);
    // Something on the effect layer that would darken the whole picture if it were drawn.
    auto shade = engine::Sprite::create("common/hui.png");
    TovoEffectLayer::getInstance()->addChild(shade);
    // The middle of the 1024 by 680 window, from where the enlarged sprite spreads over the
    // screen.
    shade->setPosition(512, 340);
    shade->setScale(40);

    // Two reference frames are read from the screen: one with the HUD and effect layers hidden,
    // one with everything shown. The capture must match the first and differ from the second.
    TovoButtonLayer::getInstance()->setVisible(false);
    TovoEffectLayer::getInstance()->setVisible(false);
    engine::Director::getInstance()->drawScene();
    engine::Image withoutHud;
    ASSERT_TRUE(session.platform().readFrame(withoutHud));
    // Both layers are shown again before the capture is made, so printScreen has to leave them out
    // by itself. Were they still hidden, the test would pass even if it did not.
    TovoButtonLayer::getInstance()->setVisible(true);
    TovoEffectLayer::getInstance()->setVisible(true);
    engine::Director::getInstance()->drawScene();
    engine::Image whole;
    ASSERT_TRUE(session.platform().readFrame(whole));

    engine::RenderTexture* capture = TovoPrintScreenManager::getInstance()->printScreen();
    ASSERT_NE(capture, nullptr);
    const engine::Image picture = capture->newImage();
    // At 1024 by 680 there are 696320 pixels, so at most 696 of them may differ.
    EXPECT_LT(colourDifference(picture, withoutHud), 0.001);
    // Guards the check above: if the shade had not covered more than half of the screen, matching
    // the frame without it would prove little.
    EXPECT_GT(colourDifference(picture, whole), 0.5) << "the shade and the HUD must have been on screen";
    shade->removeFromParent();
}

TEST_F(PrintScreenTest, TheTextureIsMadeOnceAtTheWindowSizeRoundedDown) {
    // Both fractions would go up if rounded to the nearest whole number, to 1024 and 680. Only
    // cutting them off gives the 1023 and 679 expected below.
    engine::Director::getInstance()->setWinSize({1023.75f, 679.5f});
    TovoPrintScreenManager* manager = TovoPrintScreenManager::getInstance();
    engine::RenderTexture* first = manager->printScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTexture()->getPixelsWide(), 1023);
    EXPECT_EQ(first->getTexture()->getPixelsHigh(), 679);

    // A later change of window size must not replace the texture: the same pointer comes back and
    // keeps its first size, even though the window is now larger.
    engine::Director::getInstance()->setWinSize({1024, 680});
    EXPECT_EQ(manager->printScreen(), first);
    EXPECT_EQ(first->getTexture()->getPixelsWide(), 1023);
}

TEST_F(PrintScreenTest, TheFileIsWrittenOnTheNextFrameAndTheHostAskedAfterAThirdOfASecond) {
    openOverSelect();
    TovoPrintScreenManager::getInstance()->savePrintScreen();
    // The host is asked for the path inside the request itself. That is why the path is known
    // here, a frame before the file exists.
    ASSERT_EQ(recordingHost->picturePaths().size(), 1u);
    const fs::path path = recordingHost->picturePaths().front();
    EXPECT_FALSE(fs::exists(path)) << "not written inside the request";
    tickSeconds(1.0 / 60);
    ASSERT_TRUE(fs::exists(path));
    std::string error;
    const auto written = engine::Image::decodeFile(path.string(), &error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->getWidth(), 1024);
    EXPECT_EQ(written->getHeight(), 680);

    // The two ticks below close in on the delay from both sides: 1 + 16 frames is 17/60, about
    // 0.283 s, which is too early, and the 18th frame reaches 0.3 s.
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 0);
    tickSeconds(16.0 / 60);  // 17 frames since the request
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 0);
    tickSeconds(1.0 / 60);   // 0.3 s
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 1);
    EXPECT_EQ(recordingHost->count("sendEmailPrintScreen"), 0);
}

TEST_F(PrintScreenTest, PhotoTwiceWritesOnceAndAsksTheHostTwice) {
    PrintScreenView* dialog = openOverSelect();
    tapButton(dialog, "photo");
    // Longer than the 0.3 s delay, so the first save is finished and the second tap meets a
    // picture already saved.
    tickSeconds(0.5);
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    // A single getSDPictures shows that the second tap asked for no new path and used the file
    // already written, yet the host still gets its own savePrintScreen for each tap.
    EXPECT_EQ(screenshotCalls(), (std::vector<std::string>{"getSDPictures", "savePrintScreen", "savePrintScreen"}));
    EXPECT_EQ(openedDialog(), dialog) << "the dialog stays open after photo";
}

TEST_F(PrintScreenTest, PhotoThenEmailAtOnceSavesOnceAndSendsOnce) {
    PrintScreenView* dialog = openOverSelect();
    tapButton(dialog, "photo");
    // The test lets no time pass after the photo tap, so the email request comes while the save
    // may still be waiting. It also has to pass the parents' gate before anything is sent.
    tapButton(dialog, "email");
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    // Both requests share one path, and the email must neither replace the waiting save nor
    // overtake it.
    EXPECT_EQ(screenshotCalls(), (std::vector<std::string>{"getSDPictures", "savePrintScreen", "sendEmailPrintScreen"}));
    EXPECT_EQ(TovoPrintScreenManager::getInstance()->getAction(), PRINTSCREEN_EMAIL);
}

TEST_F(PrintScreenTest, ReopeningCapturesAgainIntoTheSameTextureAndWritesANewFile) {
    PrintScreenView* dialog = openOverSelect();
    TovoPrintScreenManager* manager = TovoPrintScreenManager::getInstance();
    // Kept so that the second opening can be compared with it by pointer.
    engine::RenderTexture* texture = manager->getPrintScreenTexture();
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    EXPECT_TRUE(manager->getIsSaved());
    tapButton(dialog, "close");
    ASSERT_EQ(openedDialog(), nullptr);

    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(manager->getPrintScreenTexture(), texture);
    // The saved mark belongs to one capture. If it outlived the reopening, the email below would
    // ask for no new path and picturePaths would stay at 1.
    EXPECT_FALSE(manager->getIsSaved());
    // A node has one parent at a time, so the texture must have left the closed dialog before the
    // new one could take it.
    EXPECT_EQ(texture->getParent(), button(dialog, "png"));
    tapButton(dialog, "email");
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    ASSERT_EQ(recordingHost->picturePaths().size(), 2u);
    for (const std::string& path : recordingHost->picturePaths()) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 1);
    EXPECT_EQ(recordingHost->count("sendEmailPrintScreen"), 1);
    // Two openings and one photo make 3; the email adds none.
    EXPECT_EQ(audio->startCount("xiangji.mp3"), 3) << "each opening clicks, and so does the saved photo";
}

TEST_F(PrintScreenTest, TheWrittenFileKeepsTheCapturesTransparency) {
    // A screen without a background: only a half-dark stripe on the left of the main layer.
    TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    auto stripe = engine::Sprite::create("common/hui.png");
    stripe->setAnchorPoint({0, 0});
    stripe->setScale(4);
    TovoMainLayer::getInstance()->addChild(stripe);
    // Opening the dialog makes the capture, so the stripe has to be on the main layer by now.
    openDialog();
    TovoPrintScreenManager::getInstance()->savePrintScreen();
    tickSeconds(1.0 / 60);
    ASSERT_EQ(recordingHost->picturePaths().size(), 1u);
    const auto written = engine::Image::decodeFile(recordingHost->picturePaths().front());
    ASSERT_TRUE(written);
    // Rows run from the top with four bytes per pixel, alpha last. For x = 10 and row 670 of a
    // picture 1024 wide the index is (670 * 1024 + 10) * 4 + 3 = 2744363, a point about ten pixels
    // above the bottom edge and so inside the stripe.
    auto alphaAt = [&](int x, int rowFromTop) { return written->getData()[(rowFromTop * written->getWidth() + x) * 4 + 3]; };
    // The stripe's own alpha must arrive unchanged. Ordinary blending onto an empty target would
    // multiply it by itself and leave about 128 * 128 / 255 = 64.
    EXPECT_NEAR(alphaAt(10, 670), 128, 3) << "the translucent stripe";
    EXPECT_EQ(alphaAt(600, 300), 0) << "nothing was drawn here";
    // Lets the delayed host request run out within this test and not in whatever comes next.
    tickSeconds(0.5);
}

// The path comes from the host and is used as it stands; its ending picks the format.
class FixedPathHost : public host::Host {
public:
    explicit FixedPathHost(std::string path) : path_(std::move(path)) {}
    // Every lookup succeeds, whatever the name or signature, so no method appears to be missing;
    // only getSDPictures returns something other than an empty string.
    std::optional<host::HostMethod> findStaticMethod(const std::string& name, const std::string&) override {
        // The lambda holds a pointer to this host, so the host must live as long as any method it
        // has handed out.
        return host::HostMethod([this, name](const host::HostArgs&) { return name == "getSDPictures" ? path_ : std::string(); });
    }

private:
    std::string path_;
};

// One path ending and what must come of it. The two magic values are the first bytes of the file
// and are compared only when written is true; in the other cases they are mere fillers.
struct FormatCase {
    const char* file;
    bool written;
    unsigned char magic0, magic1;
};
// GoogleTest finds this overload by argument type and prints the file name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.file; }

class PrintScreenFormatTest : public PrintScreenTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PrintScreenFormatTest, TheHostsPathIsWrittenAsItsEndingSays) {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and is
    // read as the folder name only afterwards. A new folder for each case means an existing file
    // can only come from this run.
    std::string pattern = (fs::temp_directory_path() / "cone-printscreen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path path = folder / GetParam().file;
    host::installHost(std::make_unique<FixedPathHost>(path.string()));
    // The recording host is no longer the installed one, so the fixture's pointer is cleared.
    // Helpers that read it, such as screenshotCalls, must not be used from here on.
    recordingHost = nullptr;

    openOverSelect();
    TovoPrintScreenManager::getInstance()->savePrintScreen();
    tickSeconds(0.5);
    EXPECT_EQ(fs::exists(path), GetParam().written);
    if (GetParam().written) {
        std::ifstream in(path, std::ios::binary);
        // get() returns an int, so 0x89 arrives as 137 and compares equal to the unsigned byte. An
        // empty file gives the end-of-file value, which is negative and matches neither byte.
        const int b0 = in.get();
        const int b1 = in.get();
        EXPECT_EQ(b0, GetParam().magic0);
        EXPECT_EQ(b1, GetParam().magic1);
    }
    fs::remove_all(folder);
}

// PNG and JPEG files are known by their opening bytes. An ending that is not supported and a path
// with no ending at all must both leave the folder empty.
INSTANTIATE_TEST_SUITE_P(Endings, PrintScreenFormatTest,
                         ::testing::Values(FormatCase{"shot.png", true, 0x89, 'P'}, FormatCase{"shot.jpg", true, 0xFF, 0xD8},
                                           FormatCase{"shot.bmp", false, 0, 0}, FormatCase{"shot", false, 0, 0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             // Test names may hold only letters, digits and underscores, so
                             // shot.png becomes shot_png.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(PrintScreenTest, WithoutThePictureMethodNothingIsWrittenButTheHostIsStillAsked) {
    // getSDPictures is left out on purpose. The banner methods stay because opening the dialog
    // hides the banner.
    recordingHost->offerOnly({"savePrintScreen", "sendEmailPrintScreen", "showBanner", "hideBanner"});
    PrintScreenView* dialog = openOverSelect();
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    EXPECT_TRUE(recordingHost->picturePaths().empty());
    // Having no path stops the writing but not the request, which still goes out after its usual
    // delay.
    EXPECT_EQ(recordingHost->count("savePrintScreen"), 1);
}

TEST_F(PrintScreenTest, ATouchOutsideTheButtonsIsSwallowedAndDoesNothing) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    // Two full-window counters lie under the dialog by different routes, one inside the main layer
    // and one directly in the running scene, so a touch that slips through either way is counted.
    auto view = TovoBaseView::create<CountingView>();
    view->setContentSize({1024, 680});
    TovoMainLayer::getInstance()->addUINode(view);
    auto panel = TovoBaseView::create<CountingPanel>();
    panel->setContentSize({1024, 680});
    engine::Director::getInstance()->getRunningScene()->addChild(panel);
    tickSeconds(0.5);
    PrintScreenView* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);

    // The middle of the picture, a bare corner, and the HUD's settings button.
    const Vec2 settings = TovoButtonLayer::getInstance()->getChildren().front()->getPosition();
    for (Vec2 at : {centreOf(button(dialog, "core")), Vec2{4, 4}, settings}) {
        tap(at);
        EXPECT_EQ(dialog->getClickNode(), nullptr);
    }
    // Waits past the 0.3 s delay, so a host request started by one of these taps would have shown
    // up by the checks below.
    tickSeconds(0.5);
    EXPECT_EQ(view->touches, 0);
    EXPECT_EQ(panel->touches, 0);
    EXPECT_FALSE(TovoButtonLayer::getInstance()->isPanelOpen());
    EXPECT_TRUE(screenshotCalls().empty());
    EXPECT_EQ(openedDialog(), dialog);
    // The panel hangs directly in the scene and not in one of the game's layers, so the test takes
    // it out itself.
    panel->removeFromParent();
}

class PrintScreenBannerTest : public PrintScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrintScreenBannerTest, ClosingBringsBackTheEffectLayerAndTheBannerAsItWas) {
    const bool bannerShown = GetParam();
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    if (!bannerShown) TovoSDKManager::hideBanner();
    // Confirms the starting state: the shown case relies on the banner being visible without the
    // test asking for it.
    ASSERT_EQ(TovoData::getInstance()->getBannerVisible(), bannerShown);
    PrintScreenView* dialog = openDialog();
    EXPECT_FALSE(TovoEffectLayer::getInstance()->isVisible());
    EXPECT_FALSE(TovoData::getInstance()->getBannerVisible());

    // Counted after the dialog has opened, so only what closing does is measured: one more
    // showBanner if the banner was up before, none if it was already hidden.
    const int shows = recordingHost->count("showBanner");
    tapButton(dialog, "close");
    EXPECT_EQ(openedDialog(), nullptr);
    EXPECT_TRUE(TovoEffectLayer::getInstance()->isVisible());
    EXPECT_EQ(TovoData::getInstance()->getBannerVisible(), bannerShown);
    EXPECT_EQ(recordingHost->count("showBanner"), shows + (bannerShown ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Banner, PrintScreenBannerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "shown" : "hidden"; });

// The layout is stretched to every window shape; the frame keeps the window's shape and
// the buttons their own.
struct ShapeCase {
    float width, height;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class PrintScreenShapeTest : public PrintScreenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PrintScreenShapeTest, ThePictureFillsTheFrameAndTheButtonsKeepTheirShape) {
    const engine::Size win{GetParam().width, GetParam().height};
    // Set before the dialog is created, because the capture texture takes its size from the window
    // when it is first made.
    engine::Director::getInstance()->setWinSize(win);
    // Created directly and not through the HUD. Creation alone must already make the capture and
    // hang it under the png node.
    auto dialog = TovoBaseView::create<PrintScreenView>();
    ASSERT_NE(dialog, nullptr);
    Node* frame = button(dialog, "core");
    engine::RenderTexture* picture = TovoPrintScreenManager::getInstance()->getPrintScreenTexture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getParent(), button(dialog, "png"));

    // The frame and the picture hang under different nodes, so their edges are compared in world
    // coordinates, each to within half a unit.
    const engine::Rect frameBox = worldBox(frame);
    const engine::Rect pictureBox = worldBox(picture);
    EXPECT_NEAR(pictureBox.getMinX(), frameBox.getMinX(), 0.5);
    EXPECT_NEAR(pictureBox.getMaxX(), frameBox.getMaxX(), 0.5);
    EXPECT_NEAR(pictureBox.getMinY(), frameBox.getMinY(), 0.5);
    EXPECT_NEAR(pictureBox.getMaxY(), frameBox.getMaxY(), 0.5);
    // For 2160 by 1080 the ratio must be 2, and for 800 by 1280 it must be 0.625.
    EXPECT_NEAR(pictureBox.size.width / pictureBox.size.height, win.width / win.height, 0.01)
        << "the picture keeps the window's shape";

    for (const char* name : {"photo", "email", "close"}) {
        Node* b = button(dialog, name);
        // Equal scales on both axes mean that the uneven stretch of the layout has been cancelled
        // for this button.
        EXPECT_NEAR(TovoScreenFit::nodeScaleX(b), TovoScreenFit::nodeScaleY(b), 1e-4) << name;
        const engine::Rect box = worldBox(b);
        EXPECT_GE(box.getMinX(), 0) << name;
        EXPECT_LE(box.getMaxX(), win.width) << name;
        EXPECT_GE(box.getMinY(), 0) << name;
        EXPECT_LE(box.getMaxY(), win.height) << name;
    }
    // The y axis points up, so below means that the button's top edge is under the frame's bottom
    // edge.
    for (const char* name : {"photo", "email"})
        EXPECT_LT(worldBox(button(dialog, name)).getMaxY(), frameBox.getMinY()) << name << " sits below the picture";
    EXPECT_LT(worldBox(button(dialog, "photo")).getMaxX(), worldBox(button(dialog, "email")).getMinX());
}

// The buttons used to sit on the dimmed game below the picture, over its own buttons
// (the tool panel's). They and the notice line lie on the mat now, clear of the picture.
TEST_P(PrintScreenShapeTest, TheButtonsAndTheNoticeLieOnTheMatAndNothingOfTheDialogOnTheGame) {
    const engine::Size win{GetParam().width, GetParam().height};
    engine::Director::getInstance()->setWinSize(win);
    auto dialog = TovoBaseView::create<PrintScreenView>();
    ASSERT_NE(dialog, nullptr);
    const engine::Rect mat = worldBox(button(dialog, "kuang"));
    const engine::Rect picture = worldBox(button(dialog, "core"));
    // The text is set before anything is measured, so the notice is checked with a long line in it
    // and not while empty.
    dialog->setNoticeText("The photo could not be made: its folder cannot be written.");
    for (const char* name : {"photo", "email", "notice"}) {
        const engine::Rect box = worldBox(button(dialog, name));
        // The boxes are upright rectangles, so two opposite corners inside the mat mean that the
        // whole box is inside.
        EXPECT_TRUE(mat.containsPoint({box.getMinX(), box.getMinY()}) && mat.containsPoint({box.getMaxX(), box.getMaxY()}))
            << name << " lies on the mat";
        // Clear means wholly below or wholly above the picture; sharing an edge is allowed,
        // standing beside it is not enough.
        EXPECT_TRUE(box.getMaxY() <= picture.getMinY() || box.getMinY() >= picture.getMaxY())
            << name << " is clear of the picture";
    }
    EXPECT_LT(worldBox(button(dialog, "notice")).getMaxY(), worldBox(button(dialog, "photo")).getMinY())
        << "the line is under the buttons";
    EXPECT_GE(mat.getMinY(), 0);
    EXPECT_LE(mat.getMaxY(), win.height);
}

// The ratios run from 0.625 for the upright window to about 2.22 for the widest. Both shape tests
// run on each of them.
INSTANTIATE_TEST_SUITE_P(Windows, PrintScreenShapeTest,
                         ::testing::Values(ShapeCase{1024, 680}, ShapeCase{2160, 1080}, ShapeCase{1024, 768},
                                           ShapeCase{2400, 1080}, ShapeCase{800, 1280}),
                         [](const auto& info) {
                             // The cast drops the decimals, since a point is not allowed in a test
                             // name; the result reads like 1024x680.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// A host may start the game again in the same process (the benchmarks do, at another window
// size). The capture texture of the first session died with its renderer; the second
// session's dialog must capture its own scene at its own window size.
class PrintScreenSessionsTest : public CleanGameTest {};

TEST_F(PrintScreenSessionsTest, ASecondSessionCapturesItsSceneAtItsWindowSize) {
    for (const engine::Size window : {engine::Size{1024, 680}, engine::Size{1334, 750}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)));
        // Declared inside the loop, so each session is destroyed before the next one starts. A
        // texture kept from the first pass would fail the size checks of the second, which expects
        // 1334 by 750.
        GameSession session;
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.windowSize = window;
        config.startScene = SCENE_SELECT;
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        testclock::tickSeconds(1);
        // The frame as the capture sees it: without the HUD and the effects.
        TovoButtonLayer::getInstance()->setVisible(false);
        TovoEffectLayer::getInstance()->setVisible(false);
        engine::Director::getInstance()->drawScene();
        engine::Image scene;
        ASSERT_TRUE(session.platform().readFrame(scene));
        // Shown again so that printScreen has to hide them itself.
        TovoButtonLayer::getInstance()->setVisible(true);
        TovoEffectLayer::getInstance()->setVisible(true);

        engine::RenderTexture* capture = TovoPrintScreenManager::getInstance()->printScreen();
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(capture->getTexture()->getPixelsWide(), static_cast<int>(window.width));
        EXPECT_EQ(capture->getTexture()->getPixelsHigh(), static_cast<int>(window.height));
        const engine::Image picture = capture->newImage();
        ASSERT_FALSE(picture.empty()) << "the capture could not be read back";
        // Sizes are checked first because colourDifference would answer a mismatch with a bare 1.0
        // and not say which side was off.
        ASSERT_EQ(picture.getWidth(), scene.getWidth());
        ASSERT_EQ(picture.getHeight(), scene.getHeight());
        // Looser than the 0.001 used within one session: at 1334 by 750 just over 20000 of the
        // 1000500 pixels may differ.
        EXPECT_LT(colourDifference(picture, scene), 0.02);
        // The session closes with no reset of the game between, as a host starting it again.
        TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        TovoData::getInstance()->setSaveFace(nullptr);
    }
}

// The dialog fills its backdrop's colour rather than stretching the picture: the picture must
// stay that one colour, at both densities, or the fill no longer draws what it shows (the
// session brings the picture decoder).
TEST_F(PrintScreenTest, TheBackdropPictureIsTheOneColourTheDialogFills) {
    for (const char* density : {".png", "@2x.png"}) {
        std::string name = PrintScreenView::kBackdropPicture;
        name.replace(name.size() - 4, 4, density);
        std::string error;
        // CONE_ASSETS must be set in the environment, because a std::string cannot be built from a
        // null pointer.
        const auto picture = engine::Image::decodeFile(std::string(std::getenv("CONE_ASSETS")) + "/" + name, &error);
        ASSERT_TRUE(picture) << name << ": " << error;
        const engine::Color4B c = PrintScreenView::kBackdropColor;
        const std::uint8_t* p = picture->getData();
        std::size_t other = 0;
        // Compares all four channels exactly, alpha included and with no tolerance, since the fill
        // has to give the very same colour.
        for (std::size_t i = 0; i < picture->getDataSize(); i += 4)
            other += (p[i] != c.r || p[i + 1] != c.g || p[i + 2] != c.b || p[i + 3] != c.a) ? 1 : 0;
        EXPECT_EQ(other, 0u) << name;
    }
}

// Uses no fixture, as only the layout file is read and no game is running; that is why it sets the
// asset path itself.
TEST(PrintScreenLayout, HoldsEveryNodeTheDialogLooksUp) {
    engine::FileUtils::getInstance()->setDefaultPath(std::getenv("CONE_ASSETS"));
    std::string error;
    auto doc = engine::LayoutReader::load(PrintScreenView::kLayout, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->root->getName(), "root");
    // The names come from the dialog's own list, so a node newly looked up is covered here only
    // once it has been added to that list.
    for (const char* name : PrintScreenView::kLayoutNodes)
        EXPECT_NE(doc->root->getChildByName(name), nullptr) << name;
}

}  // namespace
