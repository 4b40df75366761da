/*
 * Keeps a list of aged positions, oldest first, and draws it as a ribbon that is more transparent
 * towards its old end. setPosition appends points, update ages them and removes the faded ones,
 * and draw builds two vertices for each point left. visit stores the parent's transform for draw,
 * so draw depends on visit having run first.
 */
#include "engine/scene/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"

namespace engine {

RefPtr<MotionStreak> MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                                          const std::string& textureFile) {
    auto streak = makeRef<MotionStreak>(fadeSeconds, minSegment, strokeWidth, color);
    if (!textureFile.empty()) streak->texture_ = TextureCache::getInstance()->addImage(textureFile);
    return streak;
}

MotionStreak::MotionStreak(float fadeSeconds, float minSegment, float strokeWidth, Color3B color)
    : fade_(std::max(0.0f, fadeSeconds)), minSegment_(std::max(0.0f, minSegment)), stroke_(strokeWidth) {
    setColor(color);
}

void MotionStreak::setPosition(Vec2 p) {
    Node::setPosition(p);
    // The distance is taken from the last recorded point, not the last position, so small steps
    // add up: with a minimum of 5 and steps of 2 along a line, the third step, 6 away, is
    // recorded.
    if (!points_.empty() && points_.back().position.distance(p) < minSegment_) return;
    if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
    points_.push_back({p, 0});
}

void MotionStreak::reset() { points_.clear(); }

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt) {
    for (Point& p : points_) p.age += dt;
    // Points are recorded in order, so the faded ones are all at the front.
    auto firstAlive = std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age < fade_; });
    points_.erase(points_.begin(), firstAlive);
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    // The points are in the parent's space: the streak's own move must not shift them again.
    parentToWorld_ = parentToWorld;
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& /*nodeToWorld*/, std::uint8_t opacity) {
    const std::size_t n = points_.size();
    // A strip needs two points, and a fade time of 0 would be a divisor below.
    if (n < 2 || fade_ <= 0 || opacity == 0) return;
    vertices_.clear();
    indices_.clear();
    const Color3B c = getColor();
    const float half = stroke_ / 2;
    for (std::size_t i = 0; i < n; ++i) {
        // The strip's direction at a point: from its neighbour before to its neighbour after.
        const Vec2 from = points_[i == 0 ? 0 : i - 1].position;
        const Vec2 to = points_[i + 1 == n ? i : i + 1].position;
        Vec2 dir = to - from;
        const float len = dir.length();
        // Neighbours at the same spot give no direction; a fixed one avoids dividing by zero.
        dir = len > 0 ? dir / len : Vec2{1, 0};
        const Vec2 normal{-dir.y * half, dir.x * half};
        // With a fade of 2 seconds, an age of 0.5 gives a life of 0.75, and an opacity of 200
        // becomes an alpha of 150.
        const float life = 1 - std::clamp(points_[i].age / fade_, 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint8_t>(std::lround(life * opacity));
        const Color4B color{c.r, c.g, c.b, alpha};
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vec2 p = points_[i].position;
        vertices_.push_back({parentToWorld_.apply(p + normal), {u, 0}, color});
        vertices_.push_back({parentToWorld_.apply(p - normal), {u, 1}, color});
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int a = 2 * i;
        // Point i owns vertices 2i and 2i + 1, one on each side. For i = 1 the triangles are 2, 3,
        // 4 and 3, 5, 4.
        indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    renderer.drawTriangles(texture_.get(), vertices_, indices_, BlendMode::Normal);
}

}  // namespace engine
