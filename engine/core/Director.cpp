/*
 * Runs the work of each frame for one running scene, which it holds by a strong reference. Input
 * waits in a queue until a tick hands it to the dispatcher, so handlers run inside the frame. A
 * scene switch takes effect at once, and the later steps of that tick already work on the new
 * scene.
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

void Director::runWithScene(Scene* scene) {
    // Keeps the outgoing scene alive through its onExit and the new scene's onEnter.
    RefPtr<Scene> old = scene_;
    if (old == scene) return;
    if (old && old->isRunning()) old->onExit();
    scene_ = scene;
    if (scene_) scene_->onEnter();
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    // Swapped out first: input queued by a handler waits for the next tick and leaves this loop's
    // vector untouched.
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
    scheduler_.update(dt);
    actions_.update(dt);
    for (auto& pump : replyPumps_) pump();
    // With drawEvery_ at 3, frames 0, 3 and 6 draw; the first tick draws whatever the setting.
    if (frames_ % drawEvery_ == 0) drawScene();
    totalTime_ += dt;
    ++frames_;
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame();
    if (scene_) scene_->visit(*renderer_, AffineTransform::identity(), 255);
    renderer_->endFrame();
}

void Director::purgeCachedData() {
    for (auto& hook : purgeHooks_) hook();
}

}  // namespace engine
