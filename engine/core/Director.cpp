/*
 * Runs the engine frame by frame through one shared instance, which also installs itself as the
 * services that nodes call for timers, actions and random numbers. Input queued between frames
 * waits until tick, which hands it to the running scene, moves timers and actions on by the same
 * dt, runs the reply pumps and draws. The hook lists take their ids from one shared counter, so an
 * id must go back to the remove method of the list it was made for.
 */
#include "engine/core/Director.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that die at exit still reach the dispatcher safely.
    static Director* instance = new Director();
    return instance;
}

// Runs while getInstance is still initialising its static, so install must not call getInstance
// itself.
Director::Director() { NodeServices::install(this); }

namespace {
// Made before main, so that nodes made before anything asks for the director find it.
[[maybe_unused]] const Director* const kMadeAtStart = Director::getInstance();
}  // namespace

void Director::HookList::remove(HookId id) {
    // Ids are not reused, so an unknown or already removed id matches nothing and the call does
    // nothing.
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Director::HookList::runAll() const {
    // A hook removed during the run is still called in this pass, and one added during it waits
    // for the next pass.
    std::vector<std::function<void()>> copies;
    copies.reserve(hooks_.size());
    for (const Hook& h : hooks_) copies.push_back(h.run);
    for (const auto& run : copies) run();
}

Director::HookId Director::addTo(HookList& list, std::function<void()> hook) {
    list.add(nextHook_, std::move(hook));
    return nextHook_++;
}

void Director::runWithScene(Scene* scene) {
    // Keeps the outgoing scene alive through its own onExit and until the new scene has entered.
    RefPtr<Scene> old = scene_;
    if (old == scene) return;
    if (old && old->isRunning()) old->onExit();
    // Set between the two calls: getRunningScene answers the old scene during onExit and the new
    // one during onEnter.
    scene_ = scene;
    if (scene_) scene_->onEnter();
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    // Input queued by a listener lands in the emptied queue and waits for the next frame, and
    // cannot disturb this loop. As scene_ is read for each event, input after a scene change goes
    // to the new scene.
    events.swap(input_);
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::TouchBegan: events_.dispatchTouch(scene_, TouchPhase::Began, e.touchId, e.location); break;
            case InputEvent::Type::TouchMoved: events_.dispatchTouch(scene_, TouchPhase::Moved, e.touchId, e.location); break;
            case InputEvent::Type::TouchEnded: events_.dispatchTouch(scene_, TouchPhase::Ended, e.touchId, e.location); break;
            case InputEvent::Type::TouchCancelled:
                events_.dispatchTouch(scene_, TouchPhase::Cancelled, e.touchId, e.location);
                break;
            case InputEvent::Type::KeyPressed: events_.dispatchKey(scene_, e.key, true); break;
            case InputEvent::Type::KeyReleased: events_.dispatchKey(scene_, e.key, false); break;
        }
    }
}

void Director::tick(double dt) {
    if (dt < 0) dt = 0;
    deliverInput();
    // Comes after input, so an every-frame timer scheduled by a touch can already fire in this
    // frame.
    scheduler_.update(dt);
    actions_.update(dt);
    replyPumps_.runAll();
    // With drawEvery_ at 3, frames 0, 3 and 6 draw. The zero test must come first, or the
    // remainder would divide by zero.
    if (drawEvery_ != 0 && frames_ % drawEvery_ == 0) drawScene();
    totalTime_ += dt;
    ++frames_;
}

void Director::reset() {
    // Goes first, so that whatever the scene's onExit queues or schedules is cleared by the lines
    // below.
    runWithScene(nullptr);
    input_.clear();
    events_.reset();
    scheduler_.clear();
    actions_.clear();
    winSize_ = {1024, 680};
    safeInsets_ = {};
    interval_ = 1.0 / 60;
    drawEvery_ = 1;
    animating_ = true;
    displayStats_ = false;
    quitRequested_ = false;
    random_.seed(1);
    totalTime_ = 0;
    frames_ = 0;
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    if (scene_) {
        // What an opaque picture over the whole window hides (the screen under the loading
        // picture) is not drawn.
        const Rect window{0, 0, winSize_.width, winSize_.height};
        renderer_->hideWindowDrawsUntil(scene_->findLastCover(window, AffineTransform::identity(), 255));
        scene_->visit(*renderer_, AffineTransform::identity(), 255);
    }
    // Also reached without a scene, so no cover from this frame stays set for the next.
    renderer_->hideWindowDrawsUntil(nullptr);
    renderer_->endFrame();
}

void Director::purgeCachedData() {
    purgeHooks_.runAll();
}

Director::HookId Director::addPurgeHook(std::function<void()> hook) { return addTo(purgeHooks_, std::move(hook)); }

void Director::removePurgeHook(HookId id) { purgeHooks_.remove(id); }

Director::HookId Director::addReplyPump(std::function<void()> pump) { return addTo(replyPumps_, std::move(pump)); }

void Director::removeReplyPump(HookId id) { replyPumps_.remove(id); }

void Director::setSafeInsets(const SafeInsets& insets) {
    // Kept as given: the window size they are measured against may still be set after them.
    if (insets == safeInsets_) return;
    // The clamped rectangles are compared, not the raw insets: in a window 1024 wide, a left inset
    // going from 600 to 700 stays at 512, and no hook runs.
    const Rect before = getSafeRect();
    safeInsets_ = insets;
    if (getSafeRect() == before) return;
    safeAreaHooks_.runAll();
}

Director::HookId Director::addSafeAreaHook(std::function<void()> hook) { return addTo(safeAreaHooks_, std::move(hook)); }

void Director::removeSafeAreaHook(HookId id) { safeAreaHooks_.remove(id); }

// Here repeat counts the calls after the first, so 2 gives three calls.
void Director::scheduleFor(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                           unsigned repeat, float delay) {
    scheduler_.schedule(target, key, std::move(callback), interval, repeat, delay);
}
void Director::unscheduleFor(Node* target, const std::string& key) { scheduler_.unschedule(target, key); }
void Director::unscheduleAllFor(Node* target) { scheduler_.unscheduleAllForTarget(target); }
bool Director::isScheduledFor(const Node* target, const std::string& key) const {
    return scheduler_.isScheduled(target, key);
}
void Director::stepActionsOf(Node* target) { actions_.addTarget(target); }

}  // namespace engine
