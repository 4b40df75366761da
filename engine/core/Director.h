#pragma once
// The engine's one director: the running scene, the window size, the clock and the
// services a frame runs. `tick(dt)` is the one entry point of a frame, in this order:
// deliver queued input, run scheduled callbacks, step actions, deliver HTTP replies, draw.
#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Renderer;
class Scene;

struct InputEvent {
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    Type type = Type::TouchBegan;
    int touchId = 0;
    Vec2 location;
    KeyCode key = KeyCode::Unknown;
};

class Director {
public:
    static Director* getInstance();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    Random& getRandom() { return random_; }

    // The size chosen at start; the backend sets it once.
    void setWinSize(Size s) { winSize_ = s; }
    Size getWinSize() const { return winSize_; }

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
    Renderer* getRenderer() const { return renderer_; }

    // Caches register what the purge releases; reply queues what each frame delivers.
    void addPurgeHook(std::function<void()> hook) { purgeHooks_.push_back(std::move(hook)); }
    void purgeCachedData();
    void addReplyPump(std::function<void()> pump) { replyPumps_.push_back(std::move(pump)); }

    // Draws the running scene into the renderer's current target.
    void drawScene();
    // Frames draw only every `n`-th time (1: every frame), for long headless runs whose
    // pictures nobody looks at; render textures still draw when asked.
    void setDrawEvery(unsigned n) { drawEvery_ = n ? n : 1; }

private:
    Director() = default;
    void deliverInput();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    Random random_;
    Size winSize_{1024, 680};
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
    std::vector<std::function<void()>> purgeHooks_;
    std::vector<std::function<void()>> replyPumps_;
};

}  // namespace engine
