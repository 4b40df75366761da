#pragma once
// Timed actions. Each step receives the frame's time and hands back what it did not use,
// so a chain of steps never drifts: a sequence of 0.3 s + 0.3 s + 0.5 s ends on the frame
// that reaches 1.1 s. A zero duration completes on the step it starts.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Time a step may fall short of its end and still count as finished (float frame times).
    static constexpr double kEpsilon = 1e-5;

    explicit Action(double duration) : duration_(duration < 0 ? 0 : duration) {}

    double getDuration() const { return duration_; }
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    bool isDone() const { return done_; }

    // Starts (or restarts) the action on `target`; an action stopped earlier runs again.
    virtual void startWithTarget(Node* target);
    // Runs `dt` seconds; returns the part of `dt` left over after the action finished (0 if it has not).
    virtual double advance(double dt);
    // Applies progress t in [0, 1] (may overshoot for eased actions). Composites map it onto
    // their parts, so an ease drives a sequence, spawn or repeat as it drives a move.
    virtual void update(float /*t*/) {}

    // Set when the action is stopped; composites stop stepping their children then.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const;
    void setOwner(Action* owner) { owner_ = owner; }

protected:
    void markDone() { done_ = true; }
    // True once the elapsed time reaches the duration (within kEpsilon). The one tolerance
    // every action kind, and the scheduler, measure their end with.
    bool reachedEnd() const { return elapsed_ + kEpsilon >= duration_; }
    // Ends the action and hands back the time past its end, never negative: what the next
    // step of a sequence or repeat starts with. Every action kind finishes through here.
    double finish();
    // Counts starts, so a composite notices when a step's call-back restarted it.
    unsigned getStartCount() const { return starts_; }
    double elapsed_ = 0;

private:
    double duration_;
    Node* target_ = nullptr;
    Action* owner_ = nullptr;  // the composite this action runs inside, if any
    int tag_ = -1;
    bool done_ = false;
    bool cancelled_ = false;
    unsigned starts_ = 0;
};

}  // namespace engine
