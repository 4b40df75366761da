#pragma once
// The engine's one director: the running scene, the window size, the clock and the
// services a frame runs. `tick(dt)` is the one entry point of a frame, in this order:
// deliver queued input, run scheduled callbacks, step actions, deliver HTTP replies, draw.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Math.h"
#include "engine/base/NodeServices.h"
#include "engine/base/Ref.h"
#include "engine/core/Random.h"
#include "engine/core/SafeInsets.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/InputEvent.h"

namespace engine {

class Renderer;
class Scene;

class Director : public NodeServices {
public:
    static Director* getInstance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() override { return events_; }
    Random& getRandom() { return random_; }

    // The size chosen at start; the backend sets it once.
    void setWinSize(Size s) { winSize_ = s; }
    Size getWinSize() const override { return winSize_; }
    // What of the window a notch, rounded corners or system bars cover (none by default):
    // the platform sets it, again whenever the device turns. Art may lie under the insets;
    // what a child must touch keeps inside the safe rectangle. A change runs the safe-area
    // hooks, once each.
    void setSafeInsets(const SafeInsets& insets);
    SafeInsets getSafeInsets() const { return clampedInsets(safeInsets_, winSize_); }
    Rect getSafeRect() const { return safeRect(winSize_, safeInsets_); }

    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return scene_.get(); }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // The frame loop: stopped while the app is in the background.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Asks the main loop to end after this frame.
    void end() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }

    void queueInput(const InputEvent& e) { input_.push_back(e); }
    void tick(double dt);
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getFrameCount() const { return frames_; }

    // Drawing happens only when a renderer is set (the backend owns it).
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const override { return renderer_; }

    // Whoever owns a cache registers what the purge releases; reply queues register what
    // each frame delivers. Each registration hands back an id that removes it again.
    using HookId = std::uint64_t;
    HookId addPurgeHook(std::function<void()> hook);
    void removePurgeHook(HookId id);
    void purgeCachedData();
    HookId addReplyPump(std::function<void()> pump);
    void removeReplyPump(HookId id);
    HookId addSafeAreaHook(std::function<void()> hook);
    void removeSafeAreaHook(HookId id);
    std::size_t purgeHookCount() const { return purgeHooks_.size(); }
    std::size_t replyPumpCount() const { return replyPumps_.size(); }
    std::size_t safeAreaHookCount() const { return safeAreaHooks_.size(); }

    // Draws the running scene into the renderer's current target.
    void drawScene();
    // Frames draw only every `n`-th time (1: every frame; 0: never, only `drawScene`), for
    // headless runs whose pictures nobody looks at: a replay up to a reference picture, the
    // monkey, the tests. Render textures still draw when asked.
    void setDrawEvery(unsigned n) { drawEvery_ = n; }
    unsigned getDrawEvery() const { return drawEvery_; }

    // Back to how the director starts: no scene, input, listeners, timers or actions; the
    // default window size, no safe insets and the default frame interval; every frame
    // drawn; animating, not quitting; the random source at seed 1; no time or frame counted yet. The renderer and the registered hooks stay: their owners remove them.
    // For tests that start the engine again in one process.
    void reset();

    // --- what nodes need (NodeServices) ---
    void scheduleFor(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                     unsigned repeat, float delay) override;
    void unscheduleFor(Node* target, const std::string& key) override;
    void unscheduleAllFor(Node* target) override;
    bool isScheduledFor(const Node* target, const std::string& key) const override;
    void stepActionsOf(Node* target) override;
    int nextRandom() override { return random_.next(); }

private:
    // The callbacks run at one moment (a purge, each frame's replies, a safe-area change).
    class HookList {
    public:
        void add(HookId id, std::function<void()> run) { hooks_.push_back({id, std::move(run)}); }
        void remove(HookId id);
        // Runs a copy of the list: a hook may remove itself or others while they run.
        void runAll() const;
        std::size_t size() const { return hooks_.size(); }

    private:
        struct Hook {
            HookId id;
            std::function<void()> run;
        };
        std::vector<Hook> hooks_;
    };
    HookId addTo(HookList& list, std::function<void()> hook);
    Director();
    void deliverInput();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    Random random_;
    Size winSize_{1024, 680};
    SafeInsets safeInsets_;
    RefPtr<Scene> scene_;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool displayStats_ = false;
    bool quitRequested_ = false;
    std::vector<InputEvent> input_;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
    unsigned drawEvery_ = 1;
    Renderer* renderer_ = nullptr;
    HookList purgeHooks_;
    HookList replyPumps_;
    HookList safeAreaHooks_;
    HookId nextHook_ = 1;
};

}  // namespace engine
