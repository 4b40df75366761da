#pragma once
// A particle emitter read from a property-list file (".plist") with the usual emitter keys.
// Particles live in the system's own space, around its origin, so a burst follows the node
// it was put on. After its duration the system stops emitting and, once its last particle
// is gone, reports that it has finished; it stays on the tree until its owner removes it.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;
};

// What a particle file says. Angles in degrees; the emission angle counts counter-clockwise
// from +x (90 is up), spin counts clockwise like a node's rotation.
struct ParticleConfig {
    enum class Mode { Gravity, Radius };
    static constexpr float kSameAsStart = -1;  // an end size or radius of -1 keeps the start's

    int maxParticles = 0;
    float duration = -1;  // seconds; -1 emits forever
    float emissionRate = 0;  // particles per second
    Mode mode = Mode::Gravity;
    float angle = 0, angleVariance = 0;
    float life = 0, lifeVariance = 0;
    float startSize = 0, startSizeVariance = 0, endSize = kSameAsStart, endSizeVariance = 0;
    ColorF startColor, startColorVariance, endColor, endColorVariance;
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Vec2 positionVariance;
    // gravity mode
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
    // radius mode: particles turn on circles whose radius goes from start to end over their life
    float startRadius = 0, startRadiusVariance = 0, endRadius = kSameAsStart, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    bool additive = false;
    std::string texture;

    // Reads the keys of a parsed property list; unknown keys are ignored. `fileLabel`
    // names the file in the error.
    static std::optional<ParticleConfig> fromPlist(const PlistValue& root, const std::string& fileLabel,
                                                   std::string* error);
};

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position;  // in the system's space
        Vec2 velocity;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (radians)
        ColorF color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    // A missing or malformed file gives one log line and a system that draws nothing and
    // has finished from the start.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config);
    ParticleSystem();

    bool hasConfig() const { return hasConfig_; }
    const ParticleConfig& getConfig() const { return config_; }
    const std::string& getFile() const { return file_; }

    bool isActive() const { return active_; }
    // Not emitting any more and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Stops emitting; living particles play out.
    void stopSystem();
    // Starts over: no particles, the duration counted from now.
    void resetSystem();
    void setTexture(RefPtr<Texture> texture) { texture_ = std::move(texture); }
    Texture* getTexture() const { return texture_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) override;

private:
    void configure(const ParticleConfig& config);
    void emitOne();
    void step(Particle& p, float dt) const;

    ParticleConfig config_;
    bool hasConfig_ = false;
    std::string file_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = false;
    double elapsed_ = 0;  // double: 30 float frame steps can fall short of 0.5 s
    double emitAccumulator_ = 0;
};

}  // namespace engine
