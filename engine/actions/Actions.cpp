/*
 * Turns progress or frame time into changes on a node. Simple actions record the node's state when
 * started and compute each value from it in update. Composites have two ways in: advance hands
 * real time to their parts and passes on what is left, while update maps a progress value onto the
 * parts when an ease or another composite drives them. Both ways share the position within the
 * run, which startWithTarget resets, so an action must be started before either is called.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

// --- movement ---

RefPtr<MoveTo> MoveTo::create(double duration, Vec2 to) { return makeRef<MoveTo>(duration, to); }
void MoveTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveTo::update(float t) { getTarget()->setPosition(from_ + (to_ - from_) * t); }

RefPtr<MoveBy> MoveBy::create(double duration, Vec2 delta) { return makeRef<MoveBy>(duration, delta); }
void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}
// Computed from the recorded start, not added to the current position, so rounding does not build
// up; a position set by other code meanwhile is overwritten.
void MoveBy::update(float t) { getTarget()->setPosition(from_ + delta_ * t); }

RefPtr<JumpTo> JumpTo::create(double duration, Vec2 to, float height, int jumps) {
    return makeRef<JumpTo>(duration, to, height, jumps);
}
void JumpTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}
// Each hop is a parabola laid over the straight path, peaking at height_. With 2 jumps and height
// 100, t = 0.25 gives frac 0.5 and a hop of 100 * 4 * 0.5 * 0.5 = 100. From t = 1 on the hop is
// zero, so an overshooting ease does not begin another one.
void JumpTo::update(float t) {
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    const float hop = t >= 1.0f ? 0.0f : height_ * 4 * frac * (1 - frac);
    const Vec2 base = from_ + (to_ - from_) * t;
    getTarget()->setPosition(base.x, base.y + hop);
}

RefPtr<ScaleTo> ScaleTo::create(double duration, float scale) { return makeRef<ScaleTo>(duration, scale, scale); }
RefPtr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) { return makeRef<ScaleTo>(duration, sx, sy); }
void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    getTarget()->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

RefPtr<RotateTo> RotateTo::create(double duration, float degrees) { return makeRef<RotateTo>(duration, degrees); }
// Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so the
// node turns forward through 360 instead of almost a full turn back.
void RotateTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(to_ - from_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    // At the end the requested angle itself is written: 10 in the example above, not 370.
    getTarget()->setRotation(t == 1.0f ? to_ : from_ + delta_ * t);
}

RefPtr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) { return makeRef<FadeTo>(duration, opacity); }
void FadeTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // An overshooting ease can leave the byte range: from 0 to 255 at t = 1.1 the value is 280.5,
    // so it is clamped before the cast.
    const float v = std::clamp(from_ + (static_cast<float>(to_) - from_) * t, 0.0f, 255.0f);
    getTarget()->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
}

RefPtr<DelayTime> DelayTime::create(double duration) { return makeRef<DelayTime>(duration); }

// --- instant ---

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }
void CallFunc::update(float) {
    if (fn_) fn_();
}

RefPtr<Show> Show::create() { return makeRef<Show>(); }
void Show::update(float) { getTarget()->setVisible(true); }

RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }
void Hide::update(float) { getTarget()->setVisible(false); }

RefPtr<RemoveSelf> RemoveSelf::create() { return makeRef<RemoveSelf>(); }
void RemoveSelf::update(float) { getTarget()->removeFromParentAndCleanup(true); }

// --- composition ---

namespace {
// Null steps are dropped by the constructors, after the duration is worked out.
double totalDuration(const std::vector<RefPtr<Action>>& steps) {
    double d = 0;
    for (const auto& s : steps)
        if (s) d += s->getDuration();
    return d;
}
double longestDuration(const std::vector<RefPtr<Action>>& parts) {
    double d = 0;
    for (const auto& p : parts)
        if (p) d = std::max(d, p->getDuration());
    return d;
}
}  // namespace

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> steps) {
    return makeRef<Sequence>(std::vector<RefPtr<Action>>(steps));
}
RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> steps) { return makeRef<Sequence>(std::move(steps)); }

// The base class is initialised before steps_, so the duration is read before the vector is moved
// away. The owner link lets a step see that the sequence was cancelled.
Sequence::Sequence(std::vector<RefPtr<Action>> steps) : Action(totalDuration(steps)), steps_(std::move(steps)) {
    steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
    for (auto& s : steps_) s->setOwner(this);
}

// No step is started here. Each one starts when its turn comes, so a move records the position the
// steps before it have left.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentStart_ = 0;
}

// Starts the current step once and returns false when none is left. Both advance and update loop
// on it.
bool Sequence::startCurrentStep() {
    if (current_ >= steps_.size()) return false;
    if (!currentStarted_) {
        currentStarted_ = true;
        steps_[current_]->startWithTarget(getTarget());
    }
    return true;
}

// Passes unused time from step to step. With steps of 0.3 s and 0.5 s, a dt of 0.4 finishes the
// first and gives the second 0.1 in the same frame. An empty sequence finishes at once and returns
// the whole dt.
double Sequence::advance(double dt) {
    if (isDone()) return dt;
    elapsed_ += dt;
    const unsigned run = getStartCount();
    while (startCurrentStep()) {
        Action* step = steps_[current_].get();
        const double left = step->advance(dt);
        // The step's call-back may have stopped or restarted this sequence. After a restart
        // current_ belongs to the new run, so going on would skip its first step.
        if (isCancelled() || getStartCount() != run) return 0;
        if (!step->isDone()) return 0;
        currentStart_ += step->getDuration();
        ++current_;
        currentStarted_ = false;
        dt = left;
    }
    return finish();
}

// Maps progress onto the step it falls in. With steps of 1 s and 3 s, t = 0.5 means 2 s: the first
// step is completed with 1, then the second gets (2 - 1) / 3, about 0.33. Steps that were jumped
// over still get their final update, so instant ones are not lost.
void Sequence::update(float t) {
    const double at = static_cast<double>(t) * getDuration();
    const unsigned run = getStartCount();
    while (startCurrentStep()) {
        Action* step = steps_[current_].get();
        const double length = step->getDuration();
        const bool last = current_ + 1 == steps_.size();
        const bool passed = at + kEpsilon >= currentStart_ + length;
        if (!passed || (last && length > kEpsilon)) {
            // The step in progress; the last one also takes t beyond 1 and 1 itself.
            if (length > kEpsilon) step->update(static_cast<float>((at - currentStart_) / length));
            return;
        }
        step->update(1.0f);
        if (isCancelled() || getStartCount() != run) return;
        currentStart_ += length;
        ++current_;
        currentStarted_ = false;
    }
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> parts) {
    return makeRef<Spawn>(std::vector<RefPtr<Action>>(parts));
}

Spawn::Spawn(std::vector<RefPtr<Action>> parts) : Action(longestDuration(parts)), parts_(std::move(parts)) {
    parts_.erase(std::remove(parts_.begin(), parts_.end(), nullptr), parts_.end());
    for (auto& p : parts_) p->setOwner(this);
}

// All the parts start together and record the node's state before any of them changes it. The
// ended_ flags serve update only; advance asks the parts themselves.
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ended_.assign(parts_.size(), false);
    for (auto& p : parts_) p->startWithTarget(target);
}

// The time the parts return is ignored; the spare time is measured against the longest part. Parts
// of 0.2 s and 0.5 s with a dt of 0.6 leave 0.1.
double Spawn::advance(double dt) {
    if (isDone()) return dt;
    elapsed_ += dt;
    bool allDone = true;
    const unsigned run = getStartCount();
    for (auto& p : parts_) {
        if (p->isDone()) continue;
        p->advance(dt);
        if (isCancelled() || getStartCount() != run) return 0;
        if (!p->isDone()) allDone = false;
    }
    if (!allDone) return 0;
    return finish();
}

// Each part gets progress by its own length. With parts of 1 s and 2 s, t = 0.6 means 1.2 s: the
// shorter one is completed once and flagged, the longer one gets 0.6.
void Spawn::update(float t) {
    const double at = static_cast<double>(t) * getDuration();
    const unsigned run = getStartCount();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (ended_[i]) continue;
        Action* part = parts_[i].get();
        const double length = part->getDuration();
        // The longest part takes the whole progress, overshoot included.
        if (length + kEpsilon < getDuration() && at + kEpsilon >= length) {
            ended_[i] = true;
            part->update(1.0f);
        } else if (length > kEpsilon) {
            part->update(static_cast<float>(at / length));
        } else if (at + kEpsilon >= 0) {
            // Reached when the whole spawn is instant, as no part is then shorter than the rest.
            // The flag makes the part fire once per run.
            ended_[i] = true;
            part->update(1.0f);
        }
        if (isCancelled() || getStartCount() != run) return;
    }
}

RefPtr<Repeat> Repeat::create(RefPtr<Action> inner, unsigned times) { return makeRef<Repeat>(std::move(inner), times); }

// The inner action must not be null, since its duration is read at once.
Repeat::Repeat(RefPtr<Action> inner, unsigned times)
    : Action(inner->getDuration() * times), inner_(std::move(inner)), times_(times) {
    inner_->setOwner(this);
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    inner_->startWithTarget(target);
}

double Repeat::advance(double dt) {
    if (isDone()) return dt;
    elapsed_ += dt;
    const unsigned run = getStartCount();
    while (count_ < times_) {
        const double left = inner_->advance(dt);
        if (isCancelled() || getStartCount() != run) return 0;
        if (!inner_->isDone()) return 0;
        ++count_;
        if (count_ < times_) inner_->startWithTarget(getTarget());
        dt = left;
    }
    return finish();
}

void Repeat::update(float t) {
    // Without this, times_ - 1 below would wrap round to a huge unsigned number.
    if (times_ == 0) return;
    // Which run the progress falls in; the last run takes t beyond 1 and 1 itself.
    const double runs = static_cast<double>(t) * times_;
    // The small allowance counts a product that rounding left just under a whole number as that
    // run's end.
    const double whole = std::floor(runs + 1e-6);
    const unsigned reached = whole <= 0 ? 0 : whole >= times_ - 1 ? times_ - 1 : static_cast<unsigned>(whole);
    const unsigned run = getStartCount();
    // Completes the runs that progress has passed, then gives the rest to the current one. With 3
    // runs, t = 0.5 is 1.5 runs: one is completed and restarted, and the next gets 0.5. At t = 1
    // reached is capped at 2, so the last run gets 1.
    while (count_ < reached) {
        inner_->update(1.0f);
        if (isCancelled() || getStartCount() != run) return;
        ++count_;
        inner_->startWithTarget(getTarget());
    }
    inner_->update(static_cast<float>(runs - count_));
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> inner) { return makeRef<RepeatForever>(std::move(inner)); }

RepeatForever::RepeatForever(RefPtr<Action> inner) : Action(0), inner_(std::move(inner)) { inner_->setOwner(this); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Does not mark itself done, so in a sequence stepped by time the steps after it are not reached.
// A body of 0.4 s with a dt of 1.0 runs twice and starts a third run with 0.2.
double RepeatForever::advance(double dt) {
    // A zero-length body runs once a frame instead of spinning within one frame.
    const bool instantBody = inner_->getDuration() <= kEpsilon;
    const unsigned run = getStartCount();
    for (;;) {
        const double left = inner_->advance(dt);
        if (isCancelled() || getStartCount() != run) return 0;
        if (!inner_->isDone()) return 0;
        inner_->startWithTarget(getTarget());
        if (instantBody || left <= 0) return 0;
        dt = left;
    }
}

// --- easing ---

EaseAction::EaseAction(RefPtr<Action> inner) : Action(inner->getDuration()), inner_(std::move(inner)) {
    inner_->setOwner(this);
}
void EaseAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}
// The base version keeps the time and calls update, so the inner action is driven by eased
// progress alone and its own advance is not used.
double EaseAction::advance(double dt) { return Action::advance(dt); }
void EaseAction::update(float t) { inner_->update(ease(t)); }

RefPtr<EaseBackIn> EaseBackIn::create(RefPtr<Action> inner) { return makeRef<EaseBackIn>(std::move(inner)); }
// Both ends return exact values, so the final step hands the inner action precisely 1, which
// RotateTo tests for.
float EaseBackIn::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

RefPtr<EaseBackOut> EaseBackOut::create(RefPtr<Action> inner) { return makeRef<EaseBackOut>(std::move(inner)); }
// The back-in curve mirrored: one minus its value at 1 - t.
float EaseBackOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

RefPtr<EaseInOut> EaseInOut::create(RefPtr<Action> inner) { return makeRef<EaseInOut>(std::move(inner)); }
// Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace engine
