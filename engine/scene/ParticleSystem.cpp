/*
 * Turns a particle file or a ready config into a node that emits, moves and draws textured
 * squares. Data flows from the property list through fromPlist into a ParticleConfig, which
 * configure copies in before it starts the emission. Each update then emits at the configured
 * rate, drops the expired particles and steps the survivors, and draw sends one textured quad per
 * visible particle to the renderer. A system that never got a config stays inactive and empty, so
 * it counts as finished. onEnter starts the per-frame updates and onExit ends them.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/NodeServices.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// More than this is a typing slip in a particle file, and would only eat memory.
constexpr int kParticleLimit = 10000;

// -1 .. 1 from the game's one random source, so a seeded run sprays the same way.
float randomMinus1To1() {
    constexpr double kMax = 2147483647.0;
    // A draw of 0 gives -1 and one of 2147483647 gives 1. The division is done in double, which
    // holds that divisor exactly where a float would round it.
    return static_cast<float>(NodeServices::get().nextRandom() / kMax * 2.0 - 1.0);
}
// A value of 10 with a variance of 3 lands between 7 and 13. A variance of 0 still draws a number,
// so zeroing one does not shift the random sequence for what follows.
float vary(float value, float variance) { return value + variance * randomMinus1To1(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Braced initialisers are evaluated left to right, so the four draws go to red, green, blue and
// alpha in that order with any compiler, which a seeded run relies on.
ColorF varyColor(const ColorF& c, const ColorF& v) {
    return {clamp01(vary(c.r, v.r)), clamp01(vary(c.g, v.g)), clamp01(vary(c.b, v.b)), clamp01(vary(c.a, v.a))};
}

}  // namespace

// --- reading the file ---

namespace {

// Copies typed values into fields that already hold their defaults. A missing key leaves its field
// alone; a value of the wrong type leaves it alone too but records an error. The first error is
// the one kept, so a caller can read many keys in a row and check once at the end. The dictionary
// and the label are held by reference and must outlive the reader.
class KeyReader {
public:
    KeyReader(const PlistValue& dict, const std::string& label) : dict_(dict), label_(label) {}

    void number(const char* key, float& out) {
        const PlistValue* v = dict_.find(key);
        if (!v) return;
        // NaN, infinities and numbers past a float's range would slip through every
        // range check below (or not even convert), so they count as no number at all.
        if (auto n = v->number(); n && std::abs(*n) <= std::numeric_limits<float>::max()) {
            out = static_cast<float>(*n);
        } else if (error_.empty()) {
            error_ = label_ + ": \"" + key + "\" must be a number";
        }
    }
    void text(const char* key, std::string& out) {
        const PlistValue* v = dict_.find(key);
        if (!v) return;
        if (const std::string* s = v->string()) {
            out = *s;
        } else if (error_.empty()) {
            error_ = label_ + ": \"" + key + "\" must be a string";
        }
    }
    void color(const char* prefix, ColorF& out) {
        const std::string p = prefix;
        number((p + "Red").c_str(), out.r);
        number((p + "Green").c_str(), out.g);
        number((p + "Blue").c_str(), out.b);
        number((p + "Alpha").c_str(), out.a);
    }
    bool has(const char* key) const { return dict_.find(key) != nullptr; }
    void fail(const std::string& what) {
        if (error_.empty()) error_ = label_ + ": " + what;
    }
    const std::string& error() const { return error_; }

private:
    const PlistValue& dict_;
    const std::string& label_;
    std::string error_;
};

}  // namespace

// Reads all the keys before it checks any range, so a value of the wrong type is reported ahead of
// one out of range. On failure the result is empty and the message goes to `error`, which may be
// null.
std::optional<ParticleConfig> ParticleConfig::fromPlist(const PlistValue& root, const std::string& fileLabel,
                                                        std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<ParticleConfig> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (!root.dict()) return fail(fileLabel + ": the property list must hold a dictionary");
    ParticleConfig c;
    KeyReader r(root, fileLabel);
    float maxParticles = 0, emitterType = 0, blendDestination = 771;
    r.number("maxParticles", maxParticles);
    r.number("duration", c.duration);
    r.number("emitterType", emitterType);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVariance);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVariance);
    r.number("sourcePositionVariancex", c.positionVariance.x);
    r.number("sourcePositionVariancey", c.positionVariance.y);
    r.number("gravityx", c.gravity.x);
    r.number("gravityy", c.gravity.y);
    r.number("radialAcceleration", c.radialAccel);
    r.number("radialAccelVariance", c.radialAccelVariance);
    r.number("tangentialAcceleration", c.tangentialAccel);
    r.number("tangentialAccelVariance", c.tangentialAccelVariance);
    r.number("particleLifespan", c.life);
    r.number("particleLifespanVariance", c.lifeVariance);
    r.number("startParticleSize", c.startSize);
    r.number("startParticleSizeVariance", c.startSizeVariance);
    r.number("finishParticleSize", c.endSize);
    r.number("finishParticleSizeVariance", c.endSizeVariance);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    r.color("finishColor", c.endColor);
    r.color("finishColorVariance", c.endColorVariance);
    r.number("rotationStart", c.startSpin);
    r.number("rotationStartVariance", c.startSpinVariance);
    r.number("rotationEnd", c.endSpin);
    r.number("rotationEndVariance", c.endSpinVariance);
    r.number("maxRadius", c.startRadius);
    r.number("maxRadiusVariance", c.startRadiusVariance);
    r.number("minRadius", c.endRadius);
    r.number("minRadiusVariance", c.endRadiusVariance);
    r.number("rotatePerSecond", c.rotatePerSecond);
    r.number("rotatePerSecondVariance", c.rotatePerSecondVariance);
    r.number("blendFuncDestination", blendDestination);
    r.text("textureFileName", c.texture);
    const bool hasRate = r.has("emissionRate");
    r.number("emissionRate", c.emissionRate);
    if (!r.error().empty()) return fail(r.error());

    // Compared as a float before the cast, so a huge number cannot overflow the int. The cast cuts
    // fractions: 250.7 becomes 250, while 0.5 is refused here.
    if (maxParticles < 1 || maxParticles > kParticleLimit)
        return fail(fileLabel + ": \"maxParticles\" must be from 1 to " + std::to_string(kParticleLimit));
    c.maxParticles = static_cast<int>(maxParticles);
    if (emitterType != 0 && emitterType != 1) return fail(fileLabel + ": \"emitterType\" must be 0 or 1");
    c.mode = emitterType == 1 ? Mode::Radius : Mode::Gravity;
    if (c.life < 0) return fail(fileLabel + ": \"particleLifespan\" must not be negative");
    // Without a rate in the file, one is derived that roughly keeps the system full: 100 particles
    // living 2 seconds give 50 a second. The lifespan is the divisor there, so it must be above 0;
    // with an explicit rate a lifespan of 0 is accepted.
    if (hasRate) {
        if (c.emissionRate < 0) return fail(fileLabel + ": \"emissionRate\" must not be negative");
    } else {
        if (c.life <= 0) return fail(fileLabel + ": needs \"emissionRate\" or a \"particleLifespan\" above 0");
        c.emissionRate = c.maxParticles / c.life;
    }
    // Just the value 1 selects additive blending. Any other number, or no key at all, draws with
    // normal blending.
    c.additive = blendDestination == 1;
    return c;
}

// --- the system ---

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto system = makeRef<ParticleSystem>();
    system->file_ = plistFile;
    if (!FileUtils::getInstance()->isFileExist(plistFile)) {
        logLine("particle file not found: " + plistFile);
        return system;
    }
    std::string error;
    auto plist = readPropertyListFile(plistFile, &error);
    auto config = plist ? ParticleConfig::fromPlist(*plist, plistFile, &error) : std::nullopt;
    if (!config) {
        // The message may already begin with the file name, as those from fromPlist do; the name
        // is put in front only when it is not there yet.
        logLine(error.rfind(plistFile, 0) == 0 ? error : plistFile + ": " + error);
        return system;
    }
    system->configure(*config);
    // A texture beside the particle file wins over one of the same name elsewhere.
    if (!config->texture.empty()) {
        // For "fx/fire.plist" and a texture "spark.png" this tries "fx/spark.png" first. A
        // particle file without a slash in its path has no folder to try, so the texture name goes
        // to the cache as it is.
        const std::size_t slash = plistFile.rfind('/');
        const std::string beside =
            slash == std::string::npos ? "" : plistFile.substr(0, slash + 1) + config->texture;
        const bool useBeside = !beside.empty() && FileUtils::getInstance()->isFileExist(beside);
        system->texture_ = TextureCache::getInstance()->addImage(useBeside ? beside : config->texture);
    }
    return system;
}


RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto system = makeRef<ParticleSystem>();
    system->configure(config);
    if (!config.texture.empty()) system->texture_ = TextureCache::getInstance()->addImage(config.texture);
    return system;
}

ParticleSystem::ParticleSystem() = default;

// Reserves room for the full particle count up front, so emitting never has to reallocate: update
// stops at the same maximum. The count becomes an unsigned size, so it must not be negative.
// hasConfig_ has to be set before resetSystem, which takes the active state from it.
void ParticleSystem::configure(const ParticleConfig& config) {
    config_ = config;
    hasConfig_ = true;
    particles_.reserve(static_cast<std::size_t>(config.maxParticles));
    resetSystem();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitAccumulator_ = 0;
}

// Also the way to replay a burst that has run out. Without a config the system stays inactive, so
// it still reports itself finished.
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = hasConfig_;
    elapsed_ = 0;
    emitAccumulator_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled only while on the tree: an emitter that is never added does not leak
    // through the scheduler's hold on it.
    if (hasConfig_) scheduleUpdate();
}

// Particles, elapsed time and the emission remainder are left as they are, so a system put back on
// the tree goes on from where it was.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVariance));
    p.position = {c.positionVariance.x * randomMinus1To1(), c.positionVariance.y * randomMinus1To1()};
    // Divisor for the per-second rates below. The floor keeps a lifetime of 0 from dividing by
    // zero; such a particle is removed in the same update that emitted it.
    const float life = std::max(p.timeToLive, 1e-6f);

    p.color = varyColor(c.startColor, c.startColorVariance);
    const ColorF end = varyColor(c.endColor, c.endColorVariance);
    // Change per second that takes the start colour to the end colour over this particle's own
    // life: alpha from 1 to 0 in 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    // With the -1 marker deltaSize stays 0, so the particle keeps its own varied start size and
    // the end variance is not used.
    if (c.endSize != ParticleConfig::kSameAsStart)
        p.deltaSize = (std::max(0.0f, vary(c.endSize, c.endSizeVariance)) - p.size) / life;

    p.rotation = vary(c.startSpin, c.startSpinVariance);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVariance) - p.rotation) / life;

    const float angle = vary(c.angle, c.angleVariance) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float speed = vary(c.speed, c.speedVariance);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVariance);
    } else {
        p.radius = vary(c.startRadius, c.startRadiusVariance);
        if (c.endRadius != ParticleConfig::kSameAsStart)
            p.deltaRadius = (vary(c.endRadius, c.endRadiusVariance) - p.radius) / life;
        p.angle = angle;
        // Despite its name the field holds radians per second from here on; step adds it straight
        // to the angle, which is in radians as well.
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegToRad;
        p.position = p.position + Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        Vec2 radial;
        // At the origin there is no outward direction and the length is 0. The vector then stays
        // zero, so radial and tangential pull vanish and gravity alone acts.
        if (p.position.x != 0 || p.position.y != 0) radial = p.position / p.position.length();
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes first and the move uses the new value. From (0, 100) with gravity (0,
        // -50) and a step of 0.1 s, the velocity becomes (0, 95) and the particle rises 9.5.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (!hasConfig_) return;
    if (active_) {
        const auto max = static_cast<std::size_t>(config_.maxParticles);
        if (particles_.size() < max) {
            // The fraction left over is carried to later frames. A rate of 90 at 1/60 s adds 1.5 a
            // frame, so one particle comes out, then two, then one again.
            emitAccumulator_ += static_cast<double>(dt) * config_.emissionRate;
            // The slack keeps a rate of 60 at 1/60 s per frame at one particle a frame.
            while (emitAccumulator_ >= 1.0 - 1e-6 && particles_.size() < max) {
                emitOne();
                emitAccumulator_ -= 1.0;
            }
            // Debt built up while full is dropped; otherwise the first free slots would be filled
            // by a sudden burst.
            if (particles_.size() >= max) emitAccumulator_ = 0;
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that reaches the duration still emits and a
        // duration of 0 gets one frame of emission. A negative duration never stops.
        if (config_.duration >= 0 && elapsed_ >= config_.duration - 1e-6) stopSystem();
    }
    // Dead particles go first, so one that is born and dies in the same frame is never drawn.
    for (Particle& p : particles_) p.timeToLive -= dt;
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // Particles emitted in this update have aged and now move by the full dt, like the older ones.
    for (Particle& p : particles_) step(p, dt);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (!texture_ || particles_.empty()) return;
    const Size whole = texture_->getContentSize();
    const Rect source{0, 0, whole.width, whole.height};
    const Color3B tint = getColor();
    const BlendMode blend = config_.additive ? BlendMode::Additive : BlendMode::Normal;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const float radians = p.rotation * kDegToRad;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const float half = p.size / 2;
        // Clockwise spin about the particle's centre, then out to where it is.
        AffineTransform local{cs, -sn, sn, cs, 0, 0};
        // Places the quad so that its centre, (half, half) before the transform, lands on the
        // particle's position. Unrotated, a size of 10 at (30, 40) gives an offset of (25, 35).
        local.tx = p.position.x - (local.a * half + local.c * half);
        local.ty = p.position.y - (local.b * half + local.d * half);
        const auto channel = [](float v, std::uint8_t node) {
            // Scales a 0 to 1 component by the node's byte and rounds: 0.5 under a tint of 255
            // gives 128. Alpha is scaled by the opacity passed in, so fading the node fades its
            // particles.
            return static_cast<std::uint8_t>(std::lround(clamp01(v) * node));
        };
        const Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                            channel(p.color.a, opacity)};
        if (color.a == 0) continue;
        renderer.drawTexture(texture_.get(), source, {p.size, p.size}, nodeToWorld * local, color, blend);
    }
}

}  // namespace engine
