#pragma once
// A layout's key-framed animation. Frames run at 60 per second; each track animates one
// property of one node, found by its path of names under the layout's root. Numbers move
// linearly or eased between keys; visibility and picture switch at their key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Node;

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Picture };
enum class TimelineEase { Linear, EaseInOut };

const char* timelinePropertyName(TimelineProperty property);
std::optional<TimelineProperty> timelinePropertyFromName(std::string_view name);
// Visibility and picture have no in-between.
bool isStepProperty(TimelineProperty property);

struct TimelineValue {
    Vec2 vec;             // position; scale as (sx, sy); rotation and opacity in x
    bool flag = false;    // visible
    std::string picture;  // picture
};

struct TimelineKey {
    int frame = 0;
    TimelineValue value;
    TimelineEase ease = TimelineEase::Linear;  // shapes the way from this key to the next
};

struct TimelineTrack {
    std::string node;  // names from the root's children joined by "/"; "" is the root
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // increasing frames, at least one

    // The value at `frame` (fractions allowed); nothing before the first key, where the
    // node keeps its own value.
    std::optional<TimelineValue> sample(double frame) const;
};

struct Timeline {
    static constexpr double kFramesPerSecond = 60;

    int duration = 0;  // frames
    std::vector<TimelineTrack> tracks;

    double getDurationSeconds() const { return duration / kFramesPerSecond; }
    // Poses the tree under `root` at `frame`, looking the nodes up on every call; tracks
    // whose node is missing are skipped. Meant for one-off poses (the previewer); a running
    // animation uses TimelineAction.
    void apply(Node* root, double frame) const;
};

// Follows a "/"-separated path of child names from `root`; "" is `root` itself.
Node* findNodeByPath(Node* root, std::string_view path);
TimelineValue readTimelineValue(const Node& node, TimelineProperty property);
// A picture on a node that is not a sprite is ignored.
void applyTimelineValue(Node& node, TimelineProperty property, const TimelineValue& value);

}  // namespace engine
