#include "engine/layout/TimelineAction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
RefPtr<TimelineAction> TimelineAction::create(const Timeline& timeline, bool loop) {
    return makeRef<TimelineAction>(timeline, loop);
}

TimelineAction::TimelineAction(Timeline timeline, bool loop)
    : Action(timeline.getDurationSeconds()), timeline_(std::move(timeline)), loop_(loop) {}

void TimelineAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bindings_.clear();
    frame_ = 0;
    if (!target) return;
    for (const TimelineTrack& track : timeline_.tracks) {
        Node* node = findNodeByPath(target, track.node);
        if (!node) {
            logLine("timeline: no node \"" + track.node + "\" under \"" + target->getName() + "\", its " +
                    timelinePropertyName(track.property) + " track is skipped");
            continue;
        }
        bindings_.push_back({&track, node, readTimelineValue(*node, track.property), false});
    }
    pose(0);
}

double TimelineAction::advance(double dt) {
    if (isDone()) return dt;
    elapsed_ += dt;
    if (!loop_ && reachedEnd()) {
        pose(timeline_.duration);
        return finish();
    }
    // Accumulated frame times land a hair short of whole frames; a key at frame 30 must
    // show on the 30th tick, not the 31st: within the tolerance of every action's end, a
    // time counts as the whole frame it is next to.
    double frames = elapsed_ * Timeline::kFramesPerSecond;
    const double whole = std::round(frames);
    if (std::abs(frames - whole) <= kEpsilon * Timeline::kFramesPerSecond) frames = whole;
    pose(timeline_.duration > 0 ? std::fmod(frames, timeline_.duration) : 0);
    return 0;
}

void TimelineAction::update(float t) {
    // Eased from outside: progress over one play.
    pose(std::clamp(static_cast<double>(t), 0.0, 1.0) * timeline_.duration);
}

void TimelineAction::pose(double frame) {
    frame_ = frame;
    for (Binding& b : bindings_) {
        Node* node = b.node.get();
        if (!node) continue;  // destroyed since the play began
        if (auto v = b.track->sample(frame)) {
            applyTimelineValue(*node, b.track->property, *v);
            b.keyed = true;
        } else if (b.keyed) {
            // Back before the first key after a wrap: the node's own value again.
            applyTimelineValue(*node, b.track->property, b.own);
            b.keyed = false;
        }
    }
}

}  // namespace engine
