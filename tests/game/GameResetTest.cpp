// The shared reset leaves nothing of a game behind: after a few seconds of the kitchen up
// to the eating, with a dialog open, a finger down, sound off and a list
// request on its way, every singleton of the game and the
// engine reads as it does in a process that has run nothing yet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSettings.h"
#include "game/frame/TovoSingleton.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/TovoEatManager.h"
#include "game/menus/TovoPrintScreenManager.h"
#include "game/promo/AppManager.h"
#include "host/HostBridge.h"
#include "tests/support/GameFixture.h"

namespace {

// Every value a caller can read from a singleton, by name.
using State = std::map<std::string, std::string>;

// Streaming turns a bool into 0 or 1 and gives a floating-point value six significant digits, so a
// sixtieth of a second reads 0.0166667. Two values that differ only beyond those digits compare as
// equal. Pointers are compared with nullptr before they come here, because an address would differ
// from one run of the game to the next.
template <typename T>
std::string text(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A layer is read through its slot: asking for the instance would make one.
template <typename T>
void readLayer(State& s, const std::string& name) {
    // The slot is read without filling it, so looking at a layer does not change the answer to
    // whether it was made.
    T* layer = tovoInstanceSlot<T>().get();
    s[name + ".made"] = text(layer != nullptr);
    // A layer that was not made adds one entry and a layer that exists adds three. A layer that
    // outlives the reset therefore also changes the size of the map, which the test compares
    // first.
    if (!layer) return;
    s[name + ".children"] = text(layer->getChildrenCount());
    s[name + ".onStage"] = text(layer->getParent() != nullptr);
}

// Records what the engine's shared objects hold, as text under a fixed name. Objects are noted by
// presence, count or size and not by address, so that two readings taken far apart can be
// compared. A value with no line here can survive a reset unnoticed.
void readEngine(State& s) {
    engine::Director* d = engine::Director::getInstance();
    s["director.scene"] = text(d->getRunningScene() != nullptr);
    s["director.listeners"] = text(d->getEventDispatcher().listenerCount());
    // Covers touch ids 0 to 9. The finger the test leaves down has id 3; an id of 10 or more would
    // not show in the state.
    for (int finger = 0; finger < 10; ++finger)
        s["director.fingerDown." + text(finger)] = text(d->getEventDispatcher().isTouchDown(finger));
    s["director.timers"] = text(d->getScheduler().timerCount());
    s["director.actionTargets"] = text(d->getActionManager().targetCount());
    s["director.winSize"] = text(d->getWinSize().width) + "x" + text(d->getWinSize().height);
    const engine::SafeInsets insets = d->getSafeInsets();
    s["director.safeInsets"] = text(insets.left) + " " + text(insets.right) + " " + text(insets.top) + " " + text(insets.bottom);
    s["director.interval"] = text(d->getAnimationInterval());
    s["director.drawEvery"] = text(d->getDrawEvery());
    s["director.animating"] = text(d->isAnimating());
    s["director.displayStats"] = text(d->isDisplayStats());
    s["director.quitRequested"] = text(d->isQuitRequested());
    s["director.renderer"] = text(d->getRenderer() != nullptr);
    s["director.purgeHooks"] = text(d->purgeHookCount());
    s["director.replyPumps"] = text(d->replyPumpCount());
    s["director.safeAreaHooks"] = text(d->safeAreaHookCount());
    s["director.frames"] = text(d->getFrameCount());
    s["director.totalTime"] = text(d->getTotalTime());
    // Left out: the audio backend, which its session owns and asking for would make.
    engine::Random random = d->getRandom();  // a copy: reading the source moves it on
    // Three draws from the copy stand for the state of the generator. Equal draws in two readings
    // mean the source was put back to where it began, while the source itself is not advanced by
    // being read.
    s["director.random"] = text(random.next()) + " " + text(random.next()) + " " + text(random.next());

    engine::TextureCache* textures = engine::TextureCache::getInstance();
    s["textures.count"] = text(textures->getTextureCount());
    s["textures.designSize"] = text(textures->getDesignSize().width) + "x" + text(textures->getDesignSize().height);
    s["textures.density"] = text(textures->getPictureDensity());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    s["files.defaultPath"] = files->getDefaultPath();
    std::string paths;
    for (const std::string& path : files->getSearchPaths()) paths += path + ";";
    s["files.searchPaths"] = paths;

    engine::HttpClient* http = engine::HttpClient::getInstance();
    const engine::HttpClient::Settings settings = http->getSettings();
    s["http.work"] = text(http->hasWork());
    s["http.settings"] = text(settings.maxBodyBytes) + " " + text(settings.connectTimeoutSeconds) + " " +
                         text(settings.totalTimeoutSeconds) + " " + text(settings.maxRedirects);

    // Two digits side by side, decode and then encode: 11 when both functions are set, 10 when
    // decoding alone is.
    s["image.codec"] = text(engine::getImageCodec().decode != nullptr) + text(engine::getImageCodec().encode != nullptr);
    s["image.limits"] = text(engine::Image::limits().maxBytes) + " " + text(engine::Image::limits().maxPixels);
    s["log.verbose"] = text(engine::isVerboseLogging());
    s["text.rasterizer"] = text(engine::TextRasterizer::getInstance() != nullptr);
    s["host.installed"] = text(host::currentHost() != nullptr);
    // Taking the failures also empties the list, so each reading counts those reported since the
    // last time they were taken.
    s["host.failures"] = text(host::takeFailures().size());
}

// The same record for the game's side. The layers go through their slots, the managers through
// their getters. A new value that a game can change belongs here too, or the comparison at the end
// cannot see that it was left behind.
void readGame(State& s) {
    readLayer<TovoBgLayer>(s, "bgLayer");
    readLayer<TovoMainLayer>(s, "mainLayer");
    readLayer<TovoButtonLayer>(s, "buttonLayer");
    readLayer<TovoUiLayer>(s, "uiLayer");
    readLayer<TovoEffectLayer>(s, "effectLayer");

    s["screens.current"] = text(TovoScreenManager::getInstance()->getCurrentScene());

    TovoData* data = TovoData::getInstance();
    s["data.firstHome"] = text(data->getFirstHome());
    s["data.danTong"] = text(data->getDanTongNum());
    s["data.danTongZhi"] = text(data->getDanTongZhiNum());
    s["data.shuiGuo"] = text(data->getShuiGuoNum());
    s["data.naiYou"] = text(data->getNaiYouNum());
    s["data.dressTangGuo"] = text(data->getDressTangGuoNum());
    s["data.dressShuiGuo"] = text(data->getDressShuiGuoNum());
    s["data.dressQiaoKeLi"] = text(data->getDressQiaoKeLiNum());
    s["data.saveFace"] = text(data->getSaveFace() != nullptr);
    s["data.bannerVisible"] = text(data->getBannerVisible());

    TovoSoundManager* sound = TovoSoundManager::getInstance();
    s["sound.on"] = text(sound->getIsSoundOn());
    s["sound.loops"] = text(sound->getLoopEffects().size());
    // Music first, then effects, one digit each: 10 means music on and effects off.
    s["sound.apart"] = text(sound->getIsMusicOn()) + text(sound->getIsEffectsOn());

    TovoSettings* settings = TovoSettings::getInstance();
    s["settings.switches"] =
        text(settings->getMusicOn()) + text(settings->getEffectsOn()) + text(settings->getShowOtherGames());
    s["settings.kept"] = settings->where() + " " + settings->getNotKeptReason();

    TovoDialogStack* dialogs = TovoDialogStack::getInstance();
    s["dialogs.count"] = text(dialogs->getDialogCount());
    s["dialogs.top"] = text(dialogs->getTopDialog() != nullptr);

    TovoPrintScreenManager* shots = TovoPrintScreenManager::getInstance();
    s["printScreen.texture"] = text(shots->getPrintScreenTexture() != nullptr);
    s["printScreen.saved"] = text(shots->getIsSaved());
    s["printScreen.action"] = text(shots->getAction());
    // The kind is turned into an int so that it can be streamed. The serial stands beside it, so
    // two notices of the same kind and text still read differently when their serials differ.
    s["printScreen.notice"] = text(static_cast<int>(shots->getNotice().kind)) + " " + text(shots->getNotice().serial) +
                              " " + shots->getNotice().text;

    AppManager* apps = AppManager::getInstance();
    s["apps.lists"] = text(apps->getTuiChuApps().size()) + " " + text(apps->getXinApps().size()) + " " +
                      text(apps->getHuoBaoApps().size()) + " " + text(apps->getChaPinApps().size());
    s["apps.serviceRoot"] = apps->getServiceRoot();
    s["apps.pictureBytes"] = text(apps->getPictureBytes());
    s["apps.toShow"] = text(apps->hasMoreGamesToShow()) + text(apps->hasExitAppsToShow());

    TovoEatManager* eat = TovoEatManager::getInstance();
    s["eat.picture"] = text(eat->getPicture().getWidth()) + "x" + text(eat->getPicture().getHeight());
    s["eat.sprite"] = text(eat->getSprite() != nullptr);
}

// Both the reading before main and the readings inside the test go through this one function, so
// all of them cover the same values in the same format.
State readState() {
    State s;
    readEngine(s);
    readGame(s);
    return s;
}

// Read before main, before any test of this process has run: a fresh process's state.
const State kFresh = readState();

class GameResetTest : public CleanGameTest {};

// Three readings carry this test: kFresh from before main, one at the height of the game, and one
// after the reset and the end of the session. The middle one proves that the chosen values had
// really moved; without it, equality at the end could also mean that the game never touched them.
TEST_F(GameResetTest, AfterAGameEverySingletonReadsAsInAFreshProcess) {
    {
        // The session lives in an inner block so that its destructor has run before the last
        // reading. What closing it does to the singletons is thus part of what is compared.
        GameSession session;
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.windowSize = {1334, 750};
        config.startScene = SCENE_SELECT;
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        ScenarioHooks hooks;
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        ScenarioRunner runner(hooks);
        runner.setEcho(false);
        // The runner answers 0 when the script went through. A drag that could not be played stops
        // the test here, before a half-played game is mistaken for a full one.
        ASSERT_EQ(runner.runText("wait 1.5\n"
                                 "drag tool/*/shui to root/shui\nwait 0.4\n"
                                 "drag tool/*/niunai to root/niunai\nwait 0.4\n"),
                  0);
        // The later screens are entered directly instead of being played through. The wait after
        // each change lets frames run, so the screen can build its state before the next one
        // replaces it.
        TovoScreenManager::getInstance()->changeScene(SCENE_ICECREAM, false);
        ASSERT_EQ(runner.runText("wait 2\n"), 0);
        TovoScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
        ASSERT_EQ(runner.runText("wait 1\n"), 0);
        TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);  // the ice cream to eat
        TovoData::getInstance()->setDressTangGuoNum(2);
        TovoSoundManager::getInstance()->onStopSound();
        // A list asked of a service that is not there: the client is busy and on the frame.
        AppManager::getInstance()->setServiceRoot("http://127.0.0.1:9/");
        AppManager::getInstance()->addTuiChuAppHttp();
        ASSERT_EQ(runner.runText("wait 1\n"), 0);
        engine::Director::getInstance()->setSafeInsets({47, 0, 0, 21});  // a phone's notch and home bar
        TovoButtonLayer::getInstance()->onSave(nullptr);  // the screenshot dialog stays open
        TovoSettings::getInstance()->setShowOtherGames(false);
        // The switches are changed late, after the sound was stopped. They are not among the names
        // checked for movement below, but the final comparison covers them under
        // settings.switches.
        TovoSettings::getInstance()->setMusicOn(false);
        ASSERT_TRUE(TovoParentsGate::ask(nullptr));  // and the parents' gate over it
        ASSERT_EQ(runner.runText("wait 1\n"), 0);
        // No TouchEnded follows, so the dispatcher still counts finger 3 as down when the state is
        // read. The short wait gives the queued event a frame in which to be delivered.
        engine::InputEvent press;  // a finger still down on the dialog
        press.type = engine::InputEvent::Type::TouchBegan;
        press.location = {400, 300};
        press.touchId = 3;
        engine::Director::getInstance()->queueInput(press);
        ASSERT_EQ(runner.runText("wait 0.1\n"), 0);

        const State played = readState();
        // The names must match the keys of readState exactly: at() throws on an unknown key, so a
        // key renamed there has to be renamed here as well.
        for (const char* moved : {"director.scene", "mainLayer.made", "screens.current", "sound.on", "dialogs.count",
                                  "data.dressTangGuo", "data.saveFace", "eat.sprite", "director.replyPumps", "apps.serviceRoot",
                                  "files.searchPaths", "director.renderer", "host.installed", "image.codec",
                                  "director.fingerDown.3", "textures.count", "director.safeInsets",
                                  "director.safeAreaHooks"})
            EXPECT_NE(played.at(moved), kFresh.at(moved)) << moved << " was to be changed by the game";

        // The reset runs while the session and the runner still exist, with the dialogs open and
        // the finger down. It has to cope with a game in full swing, not one already closed.
        resetGameState();
    }  // the session closes after the reset, as a fixture's member does

    const State now = readState();
    // The sizes are compared first because the loop walks the keys of kFresh alone. An entry that
    // exists only now, such as the children of a layer still alive, would otherwise go unseen.
    ASSERT_EQ(now.size(), kFresh.size());
    // EXPECT keeps the loop going after a difference, so one run names all the values that were
    // left behind.
    for (const auto& [name, fresh] : kFresh) EXPECT_EQ(now.at(name), fresh) << name;
}

}  // namespace
