/*
 * Gives a layout's animation its values: turns a track and a frame into a value, and moves such
 * values between nodes and tracks. Timeline::apply shows the whole path: findNodeByPath picks the
 * node, sample computes the value and applyTimelineValue sets it. readTimelineValue is the way
 * back, so a caller can keep a node's own value and restore it later. No state is kept between
 * calls.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

struct PropertyName {
    TimelineProperty property;
    const char* name;
};
// Serves both lookups below; a property without a row here would be named "?" and could not be
// found by name.
constexpr PropertyName kPropertyNames[] = {
    {TimelineProperty::Position, "position"}, {TimelineProperty::Scale, "scale"},
    {TimelineProperty::Rotation, "rotation"}, {TimelineProperty::Opacity, "opacity"},
    {TimelineProperty::Visible, "visible"},   {TimelineProperty::Picture, "picture"},
};

// The same curve as the EaseInOut action, so a timeline and a coded animation agree.
float easeInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

}  // namespace

const char* timelinePropertyName(TimelineProperty property) {
    for (const PropertyName& p : kPropertyNames)
        if (p.property == property) return p.name;
    return "?";
}

std::optional<TimelineProperty> timelinePropertyFromName(std::string_view name) {
    for (const PropertyName& p : kPropertyNames)
        if (name == p.name) return p.property;
    return std::nullopt;
}

bool isStepProperty(TimelineProperty property) {
    return property == TimelineProperty::Visible || property == TimelineProperty::Picture;
}

// Keys must be in increasing frames, as the binary search relies on it. With keys at 10 and 30
// moving x from 0 to 80, frame 15 gives t = 0.25: x is 20 when linear, 10 when eased (t becomes
// 0.125).
std::optional<TimelineValue> TimelineTrack::sample(double frame) const {
    // The last key at or before `frame`.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double f, const TimelineKey& k) { return f < k.frame; });
    // Also taken when there are no keys.
    if (after == keys.begin()) return std::nullopt;
    const TimelineKey& from = *(after - 1);
    if (after == keys.end() || isStepProperty(property)) return from.value;
    const TimelineKey& to = *after;
    // Cannot divide by zero: from.frame <= frame < to.frame here.
    float t = static_cast<float>((frame - from.frame) / (to.frame - from.frame));
    if (from.ease == TimelineEase::EaseInOut) t = easeInOut(t);
    TimelineValue v = from.value;
    v.vec = from.value.vec + (to.value.vec - from.value.vec) * t;
    return v;
}

// Before a track's first key the node is left as it stands, so going back from a later frame does
// not undo that frame's pose.
void Timeline::apply(Node* root, double frame) const {
    if (!root) return;
    for (const TimelineTrack& track : tracks) {
        Node* node = findNodeByPath(root, track.node);
        if (!node) continue;
        if (auto v = track.sample(frame)) applyTimelineValue(*node, track.property, *v);
    }
}

// For "a/b" the first round takes "a" and leaves "b"; the last name has no slash and empties the
// path. A missing child ends the walk with null.
Node* findNodeByPath(Node* root, std::string_view path) {
    Node* node = root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        node = node->getChildByName(name);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

// Fills only the field the property uses; the rest keep their defaults.
TimelineValue readTimelineValue(const Node& node, TimelineProperty property) {
    TimelineValue v;
    switch (property) {
        case TimelineProperty::Position: v.vec = node.getPosition(); break;
        case TimelineProperty::Scale: v.vec = {node.getScaleX(), node.getScaleY()}; break;
        case TimelineProperty::Rotation: v.vec.x = node.getRotation(); break;
        case TimelineProperty::Opacity: v.vec.x = node.getOpacity(); break;
        case TimelineProperty::Visible: v.flag = node.isVisible(); break;
        case TimelineProperty::Picture:
            if (auto* sprite = dynamic_cast<const Sprite*>(&node)) v.picture = sprite->getPictureName();
            break;
    }
    return v;
}

void applyTimelineValue(Node& node, TimelineProperty property, const TimelineValue& value) {
    switch (property) {
        case TimelineProperty::Position: node.setPosition(value.vec); break;
        case TimelineProperty::Scale: node.setScale(value.vec.x, value.vec.y); break;
        case TimelineProperty::Rotation: node.setRotation(value.vec.x); break;
        case TimelineProperty::Opacity:
            // Rounded and clamped before narrowing, or 256 would wrap to 0.
            node.setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value.vec.x), 0L, 255L)));
            break;
        case TimelineProperty::Visible: node.setVisible(value.flag); break;
        case TimelineProperty::Picture:
            // Only on a change: a texture lookup every frame would be wasted work.
            if (auto* sprite = dynamic_cast<Sprite*>(&node); sprite && sprite->getPictureName() != value.picture) {
                // An empty name takes the picture away instead of being looked up.
                if (value.picture.empty())
                    sprite->setTexture(static_cast<Texture*>(nullptr));
                else
                    sprite->setTexture(value.picture);
            }
            break;
    }
}

}  // namespace engine
