#include "engine/actions/TimelineAction.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Accumulated frame times land a hair short of whole frames; a key at frame 30 must show
// on the 30th tick, not the 31st.
constexpr double kFrameSlack = 1e-6;
}  // namespace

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
    const double frames = elapsed_ * Timeline::kFramesPerSecond + kFrameSlack;
    if (!loop_ && frames >= timeline_.duration) {
        pose(timeline_.duration);
        markDone();
        const double left = elapsed_ - getDuration();
        return left > 0 ? left : 0;
    }
    pose(timeline_.duration > 0 ? std::fmod(frames, timeline_.duration) : 0);
    return 0;
}

void TimelineAction::pose(double frame) {
    frame_ = frame;
    for (Binding& b : bindings_) {
        if (auto v = b.track->sample(frame)) {
            applyTimelineValue(*b.node, b.track->property, *v);
            b.keyed = true;
        } else if (b.keyed) {
            // Back before the first key after a wrap: the node's own value again.
            applyTimelineValue(*b.node, b.track->property, b.own);
            b.keyed = false;
        }
    }
}

}  // namespace engine
