#pragma once
// Plays a layout's timeline on the layout's root node, from frame 0. A one-shot play ends
// on its last frame and holds it; a looping one runs until it is stopped.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/layout/Timeline.h"

namespace engine {

class TimelineAction : public Action {
public:
    static RefPtr<TimelineAction> create(const Timeline& timeline, bool loop);
    TimelineAction(Timeline timeline, bool loop);

    // Finds the tracks' nodes under `target` (once; a missing one is logged and skipped),
    // remembers their own values and poses frame 0.
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void update(float t) override;

    int getDurationInFrames() const { return timeline_.duration; }
    double getDurationSeconds() const { return timeline_.getDurationSeconds(); }
    // Where the play is, within one loop.
    double getCurrentFrame() const { return frame_; }
    bool isLooping() const { return loop_; }
    const Timeline& getTimeline() const { return timeline_; }

private:
    struct Binding {
        const TimelineTrack* track = nullptr;
        // Not owned: a track on the root would make the root own itself through its action.
        WeakPtr<Node> node;
        TimelineValue own;   // the node's value before the play, shown before the first key
        bool keyed = false;  // the last pose came from a key
    };
    void pose(double frame);

    Timeline timeline_;
    bool loop_;
    double frame_ = 0;
    std::vector<Binding> bindings_;
};

}  // namespace engine
