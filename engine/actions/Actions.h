#pragma once
// The actions the game composes its animations from.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class MoveTo : public Action {
public:
    static RefPtr<MoveTo> create(double duration, Vec2 to);
    MoveTo(double duration, Vec2 to) : Action(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Vec2 from_, to_;
};

class MoveBy : public Action {
public:
    static RefPtr<MoveBy> create(double duration, Vec2 delta);
    MoveBy(double duration, Vec2 delta) : Action(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Vec2 from_, delta_;
};

class JumpTo : public Action {
public:
    static RefPtr<JumpTo> create(double duration, Vec2 to, float height, int jumps);
    JumpTo(double duration, Vec2 to, float height, int jumps)
        : Action(duration), to_(to), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Vec2 from_, to_;
    float height_;
    int jumps_;
};

class ScaleTo : public Action {
public:
    static RefPtr<ScaleTo> create(double duration, float scale);
    static RefPtr<ScaleTo> create(double duration, float scaleX, float scaleY);
    ScaleTo(double duration, float sx, float sy) : Action(duration), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns the shorter way round to the given angle (degrees, clockwise).
class RotateTo : public Action {
public:
    static RefPtr<RotateTo> create(double duration, float degrees);
    RotateTo(double duration, float degrees) : Action(duration), to_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float from_ = 0, delta_ = 0, to_;
};

class FadeTo : public Action {
public:
    static RefPtr<FadeTo> create(double duration, std::uint8_t opacity);
    FadeTo(double duration, std::uint8_t opacity) : Action(duration), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float from_ = 255;
    std::uint8_t to_;
};

class DelayTime : public Action {
public:
    static RefPtr<DelayTime> create(double duration);
    explicit DelayTime(double duration) : Action(duration) {}
};

class CallFunc : public Action {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}
    void update(float t) override;
private:
    std::function<void()> fn_;
};

class Show : public Action {
public:
    static RefPtr<Show> create();
    Show() : Action(0) {}
    void update(float t) override;
};

class Hide : public Action {
public:
    static RefPtr<Hide> create();
    Hide() : Action(0) {}
    void update(float t) override;
};

// Removes its target from the parent (with cleanup).
class RemoveSelf : public Action {
public:
    static RefPtr<RemoveSelf> create();
    RemoveSelf() : Action(0) {}
    void update(float t) override;
};

class Sequence : public Action {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> steps);
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> steps);
    explicit Sequence(std::vector<RefPtr<Action>> steps);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    // Progress over the whole sequence: the steps passed are finished, the step reached
    // gets its own progress (the first and last step take an ease's overshoot).
    void update(float t) override;
private:
    // Starts the current step if it has not started; false when there is none left.
    bool startCurrentStep();
    std::vector<RefPtr<Action>> steps_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    double currentStart_ = 0;  // where the current step begins, in seconds of the sequence
};

class Spawn : public Action {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> parts);
    explicit Spawn(std::vector<RefPtr<Action>> parts);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    // Each part at the same moment; parts shorter than the spawn end on the way.
    void update(float t) override;
private:
    std::vector<RefPtr<Action>> parts_;
    std::vector<bool> ended_;  // parts finished by update()
};

class Repeat : public Action {
public:
    static RefPtr<Repeat> create(RefPtr<Action> inner, unsigned times);
    Repeat(RefPtr<Action> inner, unsigned times);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    // Progress over all the runs: the runs passed are finished, the run reached gets its own.
    void update(float t) override;
private:
    RefPtr<Action> inner_;
    unsigned times_;
    unsigned count_ = 0;
};

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<Action> inner);
    explicit RepeatForever(RefPtr<Action> inner);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
private:
    RefPtr<Action> inner_;
};

// Eases an inner action's progress, whatever its kind; the inner action's duration is kept.
// An endless inner action (RepeatForever) has no progress to ease.
class EaseAction : public Action {
public:
    explicit EaseAction(RefPtr<Action> inner);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void update(float t) override;
protected:
    virtual float ease(float t) const = 0;
    RefPtr<Action> inner_;
};

class EaseBackIn : public EaseAction {
public:
    static constexpr float kOvershoot = 1.70158f;
    static RefPtr<EaseBackIn> create(RefPtr<Action> inner);
    using EaseAction::EaseAction;
    float ease(float t) const override;
};

class EaseBackOut : public EaseAction {
public:
    static constexpr float kOvershoot = 1.70158f;
    static RefPtr<EaseBackOut> create(RefPtr<Action> inner);
    using EaseAction::EaseAction;
    float ease(float t) const override;
};

class EaseInOut : public EaseAction {
public:
    static RefPtr<EaseInOut> create(RefPtr<Action> inner);
    using EaseAction::EaseAction;
    float ease(float t) const override;
};

}  // namespace engine
