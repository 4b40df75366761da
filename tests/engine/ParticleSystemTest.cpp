/*
 * Checks a particle emitter from its configuration to the quads it draws. Most tests start from a
 * steady configuration, alter a few fields, add the system to a running scene, step the manual
 * clock and read the particles back. The random numbers come from the Director's generator, which
 * the main fixture seeds before each test. Tests of particle files use a fixture that looks names
 * up in the fixtures folder, and the configuration tests at the end parse XML held in memory, with
 * no scene or clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/HeadlessFixture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/NullRenderer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/EngineState.h"
#include "engine/core/Director.h"
#include "engine/io/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {

// Remembers what would be drawn.
class RecordingRenderer : public NullRenderer {
public:
    struct Quad {
        Size size;
        AffineTransform toWorld;
        Color4B tint;
        BlendMode blend;
    };
    std::vector<Quad> quads;

    // Drops the texture and its source rectangle, and keeps what the tests compare: size,
    // placement, tint and blend mode.
    void drawTexture(Texture*, const Rect&, Size size, const AffineTransform& toWorld, Color4B tint,
                     BlendMode blend) override {
        quads.push_back({size, toWorld, tint, blend});
    }
};

// An emitter that never stops by itself, since its duration is -1, with white particles of size
// 10. Fields not set here keep the defaults of ParticleConfig, so each test adds the motion and
// variance it is about.
ParticleConfig steadyConfig(float rate, float life, int max) {
    ParticleConfig c;
    c.maxParticles = max;
    c.emissionRate = rate;
    c.life = life;
    c.duration = -1;
    c.startSize = 10;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 1};
    return c;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes every run of a test draw the same numbers, whichever tests ran before
        // it.
        Director::getInstance()->getRandom().seed(1);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { resetEngineState(); }

    // Joining the running scene is what lets the clock drive the system; left off the tree, it
    // emits nothing.
    RefPtr<ParticleSystem> add(const ParticleConfig& c) {
        auto system = ParticleSystem::createWithConfig(c);
        scene->addChild(system);
        return system;
    }
    static void ticks(int n) {
        testclock::tickFrames(n);
    }

    RefPtr<Scene> scene;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsMaximum) {
    struct Case {
        float rate, life;
        int max, ticks;
        float expectedAlive;
    };
    const Case cases[] = {
        {30, 10, 100, 60, 30},    // one second at 30 per second
        {60, 10, 100, 30, 30},    // one a frame
        {60, 10, 20, 60, 20},     // capped by the maximum
        {120, 10, 500, 10, 20},   // two a frame
        {60, 0.25f, 500, 120, 15}, // steady state: rate × life
        {0, 10, 100, 60, 0},      // a rate of 0 emits nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " life " + std::to_string(c.life));
        auto system = add(steadyConfig(c.rate, c.life, c.max));
        ticks(c.ticks);
        // A tolerance of one particle, as float sums of the rate can put a birth or a death one
        // frame to either side.
        EXPECT_NEAR(static_cast<float>(system->getParticleCount()), c.expectedAlive, 1.0f);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, StopsEmittingAfterItsDurationAndFinishesWhenTheLastParticleDies) {
    ParticleConfig c = steadyConfig(60, 0.3f, 100);
    c.duration = 0.5f;
    auto system = add(c);
    // 29 frames are about 0.483 s, still inside the 0.5 s; the next frame completes them.
    ticks(29);
    EXPECT_TRUE(system->isActive());
    ticks(1);
    EXPECT_FALSE(system->isActive());
    std::size_t last = system->getParticleCount();
    EXPECT_GT(last, 0u);
    // The last particles live 0.3 s, or 18 frames, past the end of emission. The loop watches 17
    // of these, and the 3 ticks after it go safely beyond the rest.
    for (int i = 0; i < 17; ++i) {
        ticks(1);
        EXPECT_LE(system->getParticleCount(), last) << "no particle after the duration";
        last = system->getParticleCount();
        // Emission is over by now, so being finished has to coincide with having no particles, on
        // each single frame.
        EXPECT_EQ(system->isFinished(), last == 0);
    }
    ticks(3);
    EXPECT_TRUE(system->isFinished());
    EXPECT_NE(system->getParent(), nullptr) << "a finished system stays until its owner removes it";
}

TEST_F(ParticleSystemTest, AnEndlessSystemKeepsEmitting) {
    auto system = add(steadyConfig(60, 0.5f, 100));
    // Ten seconds, or 20 lifetimes; births and deaths balance at 60 * 0.5 = 30.
    ticks(600);
    EXPECT_TRUE(system->isActive());
    EXPECT_NEAR(static_cast<float>(system->getParticleCount()), 30, 1);
}

TEST_F(ParticleSystemTest, NothingHappensOffTheTree) {
    auto system = ParticleSystem::createWithConfig(steadyConfig(60, 1, 100));
    ticks(30);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, RadiusModeTurnsParticlesOnCircles) {
    ParticleConfig c = steadyConfig(60, 2, 1);  // one particle, emitted on the first frame
    c.mode = ParticleConfig::Mode::Radius;
    c.startRadius = 100;
    // The marker keeps the radius at 100 for the whole life, so the turning can be seen by itself.
    c.endRadius = ParticleConfig::kSameAsStart;
    c.rotatePerSecond = 90;
    auto system = add(c);
    struct Step {
        int ticks;
        Vec2 at;
    };
    // Each 30 frames add 45 degrees counterclockwise, so the particle passes 45, 90 and 135
    // degrees; 100 * cos 45 is 70.7107. The particle has to turn from its first frame on, as one
    // frame of delay would leave it 1.5 degrees behind, far outside the tolerance.
    const Step steps[] = {{30, {70.7107f, 70.7107f}}, {30, {0, 100}}, {30, {-70.7107f, 70.7107f}}};
    for (const Step& s : steps) {
        ticks(s.ticks);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const Vec2 p = system->getParticles()[0].position;
        EXPECT_NEAR(p.x, s.at.x, 0.01);
        EXPECT_NEAR(p.y, s.at.y, 0.01);
    }
}

TEST_F(ParticleSystemTest, RadiusModeMovesFromTheStartRadiusToTheEndRadius) {
    ParticleConfig c = steadyConfig(60, 2, 1);
    c.mode = ParticleConfig::Mode::Radius;
    c.angleVariance = 180;
    c.startRadius = 100;
    c.endRadius = 0;
    c.rotatePerSecond = 45;
    auto system = add(c);
    ticks(60);
    // After 1 s of a 2 s life the radius is halfway from 100 to 0. The starting angle is random
    // over the full circle, so the distance is checked and not the direction.
    EXPECT_NEAR(system->getParticles()[0].position.length(), 50, 0.01);
}

TEST_F(ParticleSystemTest, GravityPullsAndSpeedPushes) {
    ParticleConfig c = steadyConfig(60, 5, 1);
    c.gravity = {0, -100};
    c.angle = 0;
    c.speed = 30;
    auto system = add(c);
    ticks(60);
    const ParticleSystem::Particle& p = system->getParticles()[0];
    EXPECT_NEAR(p.velocity.x, 30, 1e-3);
    EXPECT_NEAR(p.velocity.y, -100, 0.01);
    EXPECT_NEAR(p.position.x, 30, 0.01);
    // Exact motion would give -50 after one second. Steps of 1/60 s give about -50.8 when velocity
    // is updated before position and -49.2 the other way round, so the range accepts both orders.
    EXPECT_LT(p.position.y, -49);
    EXPECT_GT(p.position.y, -52);
}

TEST_F(ParticleSystemTest, TheSameSeedSpraysTheSameWay) {
    ParticleConfig c = steadyConfig(60, 1, 100);
    c.angleVariance = 180;
    c.speed = 50;
    c.speedVariance = 40;
    c.positionVariance = {10, 10};
    auto run = [&] {
        // Seeding inside the function starts both runs from the same point of the random sequence.
        Director::getInstance()->getRandom().seed(42);
        auto system = add(c);
        ticks(20);
        std::vector<float> xs;
        for (const auto& p : system->getParticles()) xs.push_back(p.position.x);
        // A system left behind would go on emitting in the next run and draw from the same
        // generator, which would shift the numbers the new system gets.
        system->removeFromParent();
        return xs;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, DrawsOneTintedQuadPerParticle) {
    ParticleConfig c = steadyConfig(60, 10, 100);
    c.startColor = {1, 0.5f, 0, 0.5f};
    c.endColor = c.startColor;
    c.additive = true;
    auto system = add(c);
    // The texture is 8 by 8 and the particles are 10 wide, so the quad size below can come only
    // from the configuration.
    system->setTexture(makeRef<Texture>(8, 8, false));
    system->setColor({255, 255, 128});
    ticks(5);
    RecordingRenderer r;
    system->draw(r, AffineTransform::identity(), 200);
    ASSERT_EQ(r.quads.size(), 5u);
    for (const auto& q : r.quads) {
        EXPECT_EQ(q.size, Size(10, 10));
        EXPECT_EQ(q.blend, BlendMode::Additive);
        // Green is 0.5 * 255, rounded to 128. Blue stays 0 whatever the node's colour, as the two
        // multiply. Alpha is 0.5 of the opacity 200 passed to draw, so 100.
        EXPECT_EQ(q.tint, (Color4B{255, 128, 0, 100}));
        // Centred on the particle: the quad's middle maps to the particle's position (the origin here).
        const Vec2 mid = q.toWorld.apply({5, 5});
        EXPECT_NEAR(mid.x, 0, 1e-3);
        EXPECT_NEAR(mid.y, 0, 1e-3);
    }
}

TEST_F(ParticleSystemTest, SpinTurnsTheQuadClockwise) {
    ParticleConfig c = steadyConfig(60, 10, 1);
    // Start and end spin are equal, so the angle doesn't depend on the particle's age.
    c.startSpin = 90;
    c.endSpin = 90;
    auto system = add(c);
    system->setTexture(makeRef<Texture>(8, 8, false));
    ticks(1);
    RecordingRenderer r;
    system->draw(r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.quads.size(), 1u);
    // The quad's right edge middle (10, 5) points down after a clockwise quarter turn.
    const Vec2 right = r.quads[0].toWorld.apply({10, 5});
    EXPECT_NEAR(right.x, 0, 1e-3);
    EXPECT_NEAR(right.y, -5, 1e-3);
}

// --- particle files ---

class ParticleFileTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Relative names such as particles/burst.plist are then found in the fixtures folder.
        FileUtils::getInstance()->setDefaultPath(fixturesDir());
    }
};

TEST_F(ParticleFileTest, ReadsTheEmitterKeys) {
    auto burst = ParticleSystem::create("particles/burst.plist");
    ASSERT_TRUE(burst->hasConfig());
    const ParticleConfig& c = burst->getConfig();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_FLOAT_EQ(c.angleVariance, 60);
    EXPECT_FLOAT_EQ(c.gravity.y, -200);
    EXPECT_FLOAT_EQ(c.positionVariance.x, 20);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.89f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.endSpin, 180);
    EXPECT_TRUE(c.additive);
    // That makes 50 particles a second, enough to fill the maximum of 40 within one lifetime.
    EXPECT_FLOAT_EQ(c.emissionRate, 40 / 0.8f) << "without emissionRate: maxParticles / particleLifespan";
    EXPECT_NE(burst->getTexture(), nullptr) << "dot.png beside the particle file";

    auto ring = ParticleSystem::create("particles/ring.plist");
    ASSERT_TRUE(ring->hasConfig());
    EXPECT_EQ(ring->getConfig().mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(ring->getConfig().startRadius, 100);
    EXPECT_FLOAT_EQ(ring->getConfig().rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(ring->getConfig().duration, -1);
    EXPECT_FALSE(ring->getConfig().additive);
    EXPECT_NE(ring->getTexture(), nullptr);
}

TEST_F(ParticleFileTest, ABurstFromAFilePlaysOutOnTheClock) {
    auto burst = ParticleSystem::create("particles/burst.plist");
    scene->addChild(burst);
    // Half of the 0.5 s of emission has passed, so there are particles and more are still to come.
    tickSeconds(0.25);
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_FALSE(burst->isFinished());
    tickSeconds(1.5);  // 0.5 s of emission and at most 1 s of life
    EXPECT_TRUE(burst->isFinished());
}

TEST_F(ParticleFileTest, AMissingOrMalformedFileIsOneLogLineAndAnEmptyFinishedSystem) {
    struct Case {
        const char* file;
        const char* log;
    };
    const Case cases[] = {
        {"particles/none.plist", "particle file not found: particles/none.plist\n"},
        {"particles/broken.plist", "particles/broken.plist: \"particleLifespan\" must be a number\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStderr();
        auto system = ParticleSystem::create(c.file);
        // The whole captured output is compared, newline included, so a second message would fail
        // the test as well.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.log);
        EXPECT_FALSE(system->hasConfig());
        EXPECT_TRUE(system->isFinished());
        // The failed load still returns a usable node, so a caller can add it to the scene without
        // checking first.
        scene->addChild(system);
        frame();  // draws nothing, without trouble
        EXPECT_EQ(system->getParticleCount(), 0u);
    }
}

TEST(ParticleConfigTest, RefusesValuesThatCannotMakeAnEmitter) {
    struct Case {
        const char* what;
        const char* body;
        const char* error;
    };
    // Every case reaches a different refusal, and the message names the file and the key at fault.
    // The value 1e300 is a valid double but lies far above the largest float, about 3.4e38, so it
    // can't be kept as a finite float.
    const Case cases[] = {
        {"no particles", "<key>particleLifespan</key><real>1</real>",
         "f.plist: \"maxParticles\" must be from 1 to 10000"},
        {"no rate and no life", "<key>maxParticles</key><integer>5</integer>",
         "f.plist: needs \"emissionRate\" or a \"particleLifespan\" above 0"},
        {"bad emitter type",
         "<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1</real>"
         "<key>emitterType</key><integer>3</integer>",
         "f.plist: \"emitterType\" must be 0 or 1"},
        {"texture name not a string",
         "<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1</real>"
         "<key>textureFileName</key><integer>3</integer>",
         "f.plist: \"textureFileName\" must be a string"},
        // Not-a-number slips past every range check by comparing false.
        {"maxParticles not a number", "<key>maxParticles</key><real>nan</real><key>particleLifespan</key><real>1</real>",
         "f.plist: \"maxParticles\" must be a number"},
        {"life past a float", "<key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1e300</real>",
         "f.plist: \"particleLifespan\" must be a number"},
        {"endless rate", "<key>maxParticles</key><integer>5</integer><key>emissionRate</key><real>-inf</real>",
         "f.plist: \"emissionRate\" must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string xml = std::string("<plist version=\"1.0\"><dict>") + c.body + "</dict></plist>";
        std::string error;
        auto plist = parsePropertyList(xml, "f.plist", &error);
        // The XML itself has to parse, so that the error compared below comes from reading the
        // configuration. The file name is just a label for messages; nothing is opened.
        ASSERT_TRUE(plist) << error;
        EXPECT_FALSE(ParticleConfig::fromPlist(*plist, "f.plist", &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ParticleConfigTest, IgnoresUnknownKeys) {
    const std::string xml =
        "<plist><dict><key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1</real>"
        "<key>configName</key><string>x</string><key>yCoordFlipped</key><integer>1</integer></dict></plist>";
    auto plist = parsePropertyList(xml, "f.plist");
    ASSERT_TRUE(plist);
    std::string error;
    // Keys the reader doesn't know, such as configName, must neither raise an error nor disturb
    // the known ones beside them.
    auto config = ParticleConfig::fromPlist(*plist, "f.plist", &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->maxParticles, 5);
}

}  // namespace
