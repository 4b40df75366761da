#pragma once
// A fading ribbon behind a moving node: each time its position is set it records a point
// (none closer than the minimum segment to the last one), each point fades out over the
// fade time and is then dropped. Drawn as one textured strip of the stroke width, in the
// parent's space, so moving the streak draws the trail where it has been.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class MotionStreak : public Node {
public:
    // A missing texture gives one log line and an untextured strip in the colour.
    static RefPtr<MotionStreak> create(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                                       const std::string& textureFile);
    MotionStreak(float fadeSeconds, float minSegment, float strokeWidth, Color3B color);

    struct Point {
        Vec2 position;  // in the parent's space
        float age = 0;  // seconds since it was recorded
    };

    void setPosition(Vec2 p) override;
    using Node::setPosition;
    // Forgets the trail; the next position starts a new one.
    void reset();

    const std::vector<Point>& getPoints() const { return points_; }
    std::size_t getPointCount() const { return points_.size(); }
    float getFadeTime() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStrokeWidth() const { return stroke_; }
    void setStrokeWidth(float w) { stroke_ = w; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(RefPtr<Texture> texture) { texture_ = std::move(texture); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;

    // A hand-drawn drag can set the position many times a frame; past this the oldest go.
    static constexpr std::size_t kMaxPoints = 1024;

private:
    float fade_;
    float minSegment_;
    float stroke_;
    RefPtr<Texture> texture_;
    std::vector<Point> points_;
    AffineTransform parentToWorld_;
    std::vector<Vertex> vertices_;  // reused from frame to frame
    std::vector<int> indices_;
};

}  // namespace engine
