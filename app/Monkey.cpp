/*
 * Plays random input against the running game and stops at the first broken rule. run() turns each
 * nextEvent() into scenario text, writes it to the replay file, then hands the same text to
 * ScenarioRunner. The afterFrame hook set in the constructor calls checkGameInvariants() and then
 * checkGateHeld(); a message from either reports the frame as broken. The random draws come from
 * random_, and the gate counters gather across events for the closing line.
 */
#include "app/Monkey.h"

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/frame/LoadingView.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/menus/ParentsPanelView.h"

using engine::Node;

namespace {

// Generous: a screen has a few hundred nodes; far more means something piles up.
constexpr std::size_t kMaxNodes = 20000;
constexpr std::size_t kMaxActionTargets = 5000;
constexpr std::size_t kMaxListeners = 1000;
constexpr std::size_t kMaxTextures = 1000;
constexpr int kMaxFingers = 4;
constexpr unsigned kDrawEvery = 4096;

bool finite(float v) { return std::isfinite(v); }

// Nodes a child could touch: shown, not transparent, with some area on the window.
void collectTouchable(Node* node, engine::Size window, std::vector<Node*>& out) {
    // A hidden node takes its whole subtree out. Opacity is tested after the children, so a fully
    // transparent container can still contribute the nodes inside it.
    if (!node->isVisible()) return;
    for (const auto& child : node->getChildren()) collectTouchable(child, window, out);
    if (node->getOpacity() == 0) return;
    const bool picture = dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::MenuItem*>(node);
    // A node that is neither sprite nor menu item needs a name to count, so anonymous containers
    // don't draw taps.
    if (!picture && node->getName().empty()) return;
    const engine::Rect box = scenario::boxOnScreen(node);
    if (box.size.width < 2 || box.size.height < 2) return;
    if (box.getMaxX() < 0 || box.getMaxY() < 0 || box.getMinX() > window.width || box.getMinY() > window.height) return;
    out.push_back(node);
}

// Ctrl-C or SIGTERM during a run: noted here, acted on between two events. A second one
// ends the process at once (the handlers reset themselves), for a game that hangs.
volatile sig_atomic_t interruptedBy = 0;

// Only stores the number, as a signal handler may do little more; run() reads it before its next
// event.
void noteInterruption(int signal) { interruptedBy = signal; }

// The run's own handlers for its length; the ones before come back afterwards.
class InterruptionWatch {
public:
    InterruptionWatch() {
        // Cleared before the handlers go in: a number left from an earlier run would end this one
        // at its first event, and clearing later could wipe out a signal that has just arrived.
        interruptedBy = 0;
        struct sigaction on {};
        on.sa_handler = noteInterruption;
        on.sa_flags = SA_RESETHAND;
        sigemptyset(&on.sa_mask);
        sigaction(SIGINT, &on, &oldInt_);
        sigaction(SIGTERM, &on, &oldTerm_);
    }
    ~InterruptionWatch() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptionWatch(const InterruptionWatch&) = delete;
    InterruptionWatch& operator=(const InterruptionWatch&) = delete;
    int signal() const { return interruptedBy; }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace

std::optional<std::string> checkGameInvariants(const std::vector<int>& heldFingers) {
    engine::Director* director = engine::Director::getInstance();
    Node* scene = director->getRunningScene();
    if (!scene) return "no running scene";

    // One walk of the scene a frame: the monkey's frames must cost about the game's update.
    std::size_t nodes = 0, clickHands = 0, moveHands = 0;
    // Keeps the first bad node. The walk still finishes, but this message is returned before the
    // counts are looked at.
    std::string bad;
    std::function<void(Node*)> walk = [&](Node* n) {
        ++nodes;
        if (bad.empty() && !(finite(n->getPositionX()) && finite(n->getPositionY()) && finite(n->getScaleX()) &&
                             finite(n->getScaleY()) && finite(n->getRotation())))
            bad = "node \"" + n->getName() + "\" has a position, scale or rotation that is not a number";
        const std::string& picture = scenario::pictureShown(n);
        clickHands += picture == "head3.png" || picture == "head4.png" ? 1 : 0;
        moveHands += picture == "head2.png" ? 1 : 0;
        for (const auto& child : n->getChildren()) walk(child);
    };
    walk(scene);
    if (!bad.empty()) return bad;
    if (nodes > kMaxNodes) return std::to_string(nodes) + " nodes on screen";

    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    std::size_t dragImages = 0, loading = 0;
    for (const auto& child : effects->getChildren()) {
        dragImages += child->getName() == "drop_view" ? 1 : 0;
        loading += dynamic_cast<LoadingView*>(child.get()) ? 1 : 0;
    }
    if (dragImages > 1) return std::to_string(dragImages) + " drag images at once";
    if (clickHands > 1) return std::to_string(clickHands) + " tapping hands at once";
    if (moveHands > 1) return std::to_string(moveHands) + " travelling hands at once";
    const std::size_t views = TovoMainLayer::getInstance()->getChildren().size();
    // While a LoadingView is up the number of views is left alone. Without one it has to be
    // exactly 1, so an empty layer fails as well as a doubled one.
    if (loading == 0 && views != 1) return std::to_string(views) + " views in the main layer after a switch";

    if (director->getActionManager().targetCount() > kMaxActionTargets)
        return std::to_string(director->getActionManager().targetCount()) + " nodes running actions";
    if (director->getEventDispatcher().listenerCount() > kMaxListeners)
        return std::to_string(director->getEventDispatcher().listenerCount()) + " listeners";
    if (engine::TextureCache::getInstance()->getTextureCount() > kMaxTextures)
        return std::to_string(engine::TextureCache::getInstance()->getTextureCount()) + " textures";

    // Compared both ways: a finger in heldFingers that the dispatcher lost, and one that it still
    // has after the lift. nextEvent() numbers its fingers from 0 to 3, well inside this range.
    for (int finger = 0; finger <= 15; ++finger) {
        const bool held = std::find(heldFingers.begin(), heldFingers.end(), finger) != heldFingers.end();
        if (director->getEventDispatcher().isTouchDown(finger) != held)
            return "finger #" + std::to_string(finger) + (held ? " is held but the game lost it" : " never ended");
    }
    return std::nullopt;
}

// random_ is seeded from config_, because the parameter has been moved from by then; config_
// therefore has to stay declared before random_.
Monkey::Monkey(MonkeyConfig config, ScenarioHooks hooks)
    : config_(std::move(config)), hooks_(std::move(hooks)), random_(config_.seed) {
    // Replaces any afterFrame the caller passed. The lambda holds this, so a copied or moved
    // Monkey would go on checking through the old object. The gate is looked at only when the
    // general invariants hold.
    hooks_.afterFrame = [this](const std::vector<int>& held) {
        if (auto broken = checkGameInvariants(held)) return broken;
        return checkGateHeld();
    };
}

// Updates the gate statistics, then returns a message if the gate was passed. gatePassed_ covers
// the gates that run() asked for; the panel and the host calls also reveal a pass through a gate
// opened during play.
std::optional<std::string> Monkey::checkGateHeld() {
    Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return std::nullopt;
    auto* gate = dynamic_cast<TovoParentsGate*>(scene->getChildByName(TovoParentsGate::kName));
    // A gate that stays up across frames is the same pointer and counts once. lastGate_ becomes
    // null on a frame without a gate, so the next opening counts again.
    if (gate && gate != lastGate_.get()) ++gateOpenings_;
    lastGate_ = gate;
    if (gate) gateMostKeys_ = std::max(gateMostKeys_, gate->getTapped());
    if (gatePassed_) return std::string("the monkey passed the parents' gate");
    if (scene->getChildByName(ParentsPanelView::kName)) return std::string("the parents' panel is open: the monkey passed the parents' gate");
    // Without this hook the host's calls can't be counted, and the rest is skipped. Where the hook
    // gives no number, value_or() makes it 0.
    if (!hooks_.hostCalls) return std::nullopt;
    for (const char* wayOut : {"onApp", "onYinSiZhengCe", "onCommon", "showCommon", "sendEmailPrintScreen"}) {
        if (hooks_.hostCalls(wayOut).value_or(0) > 0)
            return "the host was asked for " + std::string(wayOut) + ": the monkey passed the parents' gate";
    }
    return std::nullopt;
}

double Monkey::between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
bool Monkey::chance(double p) { return between(0, 1) < p; }

// Rounds to one decimal. The game and the replay both get this text, so the rounding can't make
// them differ.
std::string Monkey::point(float x, float y) const {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

// Mostly a point on something a child could touch; now and then anywhere on the window.
std::string Monkey::somewhere() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    std::vector<Node*> touchable;
    if (Node* scene = engine::Director::getInstance()->getRunningScene()) collectTouchable(scene, window, touchable);
    // The whole window is the fallback for an empty list; otherwise about 15 picks in 100 ignore
    // the list.
    if (touchable.empty() || chance(0.15))
        return point(static_cast<float>(between(0, window.width)), static_cast<float>(between(0, window.height)));
    Node* node = touchable[std::uniform_int_distribution<std::size_t>(0, touchable.size() - 1)(random_)];
    const engine::Rect box = scenario::boxOnScreen(node);
    // Stays within 30% of the size from the centre: a box 100 wide centred on x 200 gives 170 to
    // 230.
    const float x = box.getMidX() + static_cast<float>(between(-0.3, 0.3)) * box.size.width;
    const float y = box.getMidY() + static_cast<float>(between(-0.3, 0.3)) * box.size.height;
    // A box may hang over the window's edge, which could put the point outside.
    return point(std::clamp(x, 0.0f, window.width), std::clamp(y, 0.0f, window.height));
}

std::vector<std::string> Monkey::nextEvent() {
    auto seconds = [this](double low, double high) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", between(low, high));
        return std::string(text);
    };
    // One roll picks the kind, each threshold adding to the one before: 35% taps, 20% drags, 8%
    // wipes, 10% several fingers, 5% interrupted drags, 5% back key and 17% waits. The kinds that
    // press fingers also lift them, so no touch is meant to carry over into the next event.
    const double roll = between(0, 1);
    if (roll < 0.35) return {"tap " + somewhere()};
    if (roll < 0.55) return {"drag " + somewhere() + " to " + somewhere() + " " + seconds(0.05, 0.8)};
    if (roll < 0.63) {
        const std::string at = somewhere();
        return {"down " + at, "scrub " + at + " " + seconds(0.1, 1.0), "up"};
    }
    if (roll < 0.73) {
        // Several fingers, pressed and lifted in an overlapping order.
        const int fingers = std::uniform_int_distribution<int>(2, kMaxFingers)(random_);
        std::vector<std::string> lines;
        for (int f = 0; f < fingers; ++f) {
            lines.push_back("down #" + std::to_string(f) + " " + somewhere());
            lines.push_back("move #" + std::to_string(f) + " " + somewhere() + " " + seconds(0.02, 0.3));
        }
        // The lift order is shuffled: fingers pressed as 0, 1, 2 may rise as 2, 0, 1. Each number
        // appears once, so each finger gets its "up".
        std::vector<int> order(static_cast<std::size_t>(fingers));
        for (int f = 0; f < fingers; ++f) order[static_cast<std::size_t>(f)] = f;
        std::shuffle(order.begin(), order.end(), random_);
        for (int f : order) lines.push_back("up #" + std::to_string(f));
        return lines;
    }
    if (roll < 0.78) {
        // A drag interrupted by another finger somewhere else, the HUD for one.
        const std::string from = somewhere();
        return {"down " + from, "move " + somewhere() + " 0.2", "down #1 " + somewhere(), "up #1", "up"};
    }
    if (roll < 0.83) return {"key back"};
    return {"wait " + seconds(0.05, 1.5)};
}

int Monkey::run() {
    std::ofstream replay;
    if (!config_.replayFile.empty()) {
        replay.open(config_.replayFile);
        replay << "# A monkey run: cone-kitchen --headless --seed " << config_.seed << " --window "
               << engine::Director::getInstance()->getWinSize().width << "x"
               << engine::Director::getInstance()->getWinSize().height << " --invariants --script THIS_FILE\n";
    }
    ScenarioRunner runner(hooks_);
    runner.setEcho(false);
    // Drawing is nearly all of a headless frame's time (at 2160x1080 a software frame costs
    // a hundred times the game's update), and the scenarios and reference pictures draw
    // every frame of the real paths; one frame in 4096 (about a game minute) still draws
    // whatever odd state the monkey has reached.
    engine::Director::getInstance()->setDrawEvery(kDrawEvery);
    std::set<int> reached;  // the screens the run got to, for the closing line
    // Lives until run() returns, so the earlier handlers come back on each way out.
    const InterruptionWatch interruption;
    for (long event = 1; event <= config_.events; ++event) {
        if (const int signal = interruption.signal()) {
            replay.close();
            std::string kept;
            if (!config_.replayFile.empty()) {
                std::error_code ec;
                if (!config_.interruptedFile.empty()) std::filesystem::rename(config_.replayFile, config_.interruptedFile, ec);
                // A failed rename falls back to removing the replay, and the message mentions a
                // kept file only after a rename that worked.
                if (config_.interruptedFile.empty() || ec) std::filesystem::remove(config_.replayFile, ec);
                else kept = " (the events so far: " + config_.interruptedFile + ")";
            }
            std::fprintf(stderr, "monkey: seed %u interrupted by %s after %ld events, nothing broken%s\n", config_.seed,
                         signal == SIGINT ? "Ctrl-C" : "SIGTERM", event - 1, kept.c_str());
            // SIGINT (2) gives 130 and SIGTERM (15) gives 143, as shells report a process ended by
            // a signal.
            return 128 + signal;
        }
        // The gate is asked for before the event is drawn up, so somewhere() can already aim at
        // its nodes.
        if (Node* scene = engine::Director::getInstance()->getRunningScene();
            config_.atGate && !scene->getChildByName(TovoParentsGate::kName) &&
            TovoParentsGate::ask([this] { gatePassed_ = true; })) {
            // Counted here: a wrong first tap closes it before a frame has ended.
            ++gateOpenings_;
            // Remembered so that checkGateHeld() doesn't count the same gate a second time.
            lastGate_ = scene->getChildByName(TovoParentsGate::kName);
        }
        const std::vector<std::string> lines = nextEvent();
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        if (replay.is_open()) {
            replay << "# event " << event << "\n" << text;
            replay.flush();  // a crash leaves every event up to the one that crashed
        }
        const int failed = runner.runText(text);
        if (hooks_.currentScene) reached.insert(hooks_.currentScene());
        // The replay file is left in place here, with the event that failed as its last entry.
        if (failed != 0) {
            std::fprintf(stderr, "monkey: seed %u, event %ld broke the game (replay: %s)\n", config_.seed, event,
                         config_.replayFile.c_str());
            return 1;
        }
    }
    replay.close();
    if (!config_.replayFile.empty()) std::filesystem::remove(config_.replayFile);
    std::string screens;
    for (int scene : reached) screens += " " + std::to_string(scene);
    std::printf("monkey: %ld events, seed %u, every invariant held; screens reached:%s; the parents' gate opened %ld "
                "times and held (at most %d of its %d keys right)\n",
                config_.events, config_.seed, screens.c_str(), gateOpenings_, gateMostKeys_, TovoParentsGate::kCodeLength);
    return 0;
}
