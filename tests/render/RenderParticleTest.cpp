// Particle emitters and visual effects, simulated headless in the frame update: the flip
// stars (emit exactly one), the dirt spray (play/stop while throttling), fireworks bursts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VisualEffect.h"

using namespace engine;

namespace {

// Runs particle emitters and visual effects without a window, by ticking an engine in steps of
// 1/60 s and reading counts, positions, sizes and colours back. makeEmitter builds an emitter that
// is idle by default, with its settings written before the first tick, because that tick is where
// playOnAwake is read. A test then starts particles with emit() or play(), lets a number of frames
// pass and compares the result with simulated time worked out by hand. The seed test makes its own
// engines instead, since it compares one engine with the next.
class RenderParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::setEcho(false); }

    // The settings are changed after addComponent, which is early enough because the component
    // reads playOnAwake at its first frame. Passing false by default matters: a ParticleSystem
    // left at its own default starts playing on the first tick and would add particles to the
    // counts.
    ParticleSystem* makeEmitter(float rate, float lifetime, bool playOnAwake = false) {
        GameObject* go = GameObject::create("emitter");
        auto* ps = go->addComponent<ParticleSystem>();
        ps->settings().emissionRate = rate;
        ps->settings().startLifetime = lifetime;
        ps->settings().playOnAwake = playOnAwake;
        return ps;
    }

    Engine engine;
    // With this step 60 frames are one second, so a frame count divided by 60 gives the simulated
    // time.
    static constexpr float kDt = 1.0f / 60.0f;
};

}  // namespace

// The rate of 50 is there to be ignored: had the emitter been playing, the 10 frames would add
// about 8 particles. The 2 s lifetime outlasts the test, so no death can hide an extra particle.
TEST_F(RenderParticleTest, EmitAddsExactlyThatManyWithoutPlaying) {
    ParticleSystem* ps = makeEmitter(50, 2);
    engine.runFrames(3, kDt);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emit(1);
    EXPECT_EQ(ps->particleCount(), 1);
    engine.runFrames(10, kDt);
    EXPECT_EQ(ps->particleCount(), 1) << "an emitter that is not playing emits only on request";
    ps->emit(7);
    EXPECT_EQ(ps->particleCount(), 8);
}

// Both checks stay a few frames away from the exact end at frame 30, where rounding in the summed
// frame times could decide either way: 27 frames are before 0.5 s and 31 are after it.
TEST_F(RenderParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = makeEmitter(0, 0.5f);
    engine.tick(kDt);
    ps->emit(10);
    engine.runFrames(27, kDt);  // 0.45 s
    EXPECT_EQ(ps->particleCount(), 10);
    engine.runFrames(4, kDt);  // 0.517 s
    EXPECT_EQ(ps->particleCount(), 0);
}

// The 10 s lifetime is far longer than the 1.5 s simulated here, so the count equals the number
// emitted.
TEST_F(RenderParticleTest, PlayingEmitsAtTheRateAndStopEndsEmission) {
    ParticleSystem* ps = makeEmitter(30, 10);
    engine.tick(kDt);
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    engine.runFrames(60, kDt);
    EXPECT_NEAR(ps->particleCount(), 30, 1) << "one second at 30 per second";
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    // The count is read back instead of assumed to be 30, since the check above accepts 29 to 31.
    const int alive = ps->particleCount();
    engine.runFrames(30, kDt);
    EXPECT_EQ(ps->particleCount(), alive) << "stopping keeps the particles already out";
    // Passing true also removes the live particles, and does so at once, without another frame.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticleTest, PlayOnAwakeIsReadAtTheFirstFrameSoASceneCanTurnItOff) {
    GameObject* go = GameObject::create("spray");
    auto* on = go->addComponent<ParticleSystem>();
    auto* off = go->addComponent<ParticleSystem>();
    off->settings().playOnAwake = false;
    engine.tick(kDt);
    EXPECT_TRUE(on->isPlaying());
    EXPECT_FALSE(off->isPlaying());
}

// Emitting and playing are separate states. Emission ends at 1 s, but a particle born just before
// that lives until about 1.5 s, and the system counts as playing until then. The checks fall at 50
// frames (0.83 s), 70 frames (1.17 s) and 110 frames (1.83 s).
TEST_F(RenderParticleTest, NonLoopingSystemStopsPlayingAfterItsLastParticleDies) {
    ParticleSystem* ps = makeEmitter(20, 0.5f);
    ps->settings().looping = false;
    ps->settings().duration = 1;
    engine.tick(kDt);
    ps->play();
    engine.runFrames(50, kDt);
    EXPECT_TRUE(ps->isEmitting());
    engine.runFrames(20, kDt);  // past the duration, particles still alive
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    engine.runFrames(40, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderParticleTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = makeEmitter(0, 5);
    ps->settings().startSpeed = 0;
    ps->settings().gravityModifier = 1;
    engine.tick(kDt);
    ps->emit(1);
    engine.runFrames(60, kDt);
    const Particle& p = ps->simulation().particles().at(0);
    // The tolerance leaves room for stepwise integration: adding gravity before moving in each of
    // 60 steps gives about -4.99 instead of the exact -4.905.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.15f) << "one second of free fall";
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.05f);
}

// Both particles are born with the emitter at the origin, and only then do the emitters move to x
// = 10. Zero start speed keeps the particles from drifting, so the x difference comes from the
// simulation space alone.
TEST_F(RenderParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    ParticleSystem* world = makeEmitter(0, 5);
    ParticleSystem* local = makeEmitter(0, 5);
    for (ParticleSystem* ps : {world, local}) ps->settings().startSpeed = 0;
    world->settings().simulationSpace = SimulationSpace::World;
    local->settings().simulationSpace = SimulationSpace::Local;
    engine.tick(kDt);
    world->emit(1);
    local->emit(1);
    world->transform()->setPosition({10, 0, 0});
    local->transform()->setPosition({10, 0, 0});
    engine.tick(kDt);
    const auto& ws = world->simulation();
    const auto& ls = local->simulation();
    EXPECT_NEAR(ws.worldPosition(ws.particles()[0], {10, 0, 0}, {}).x, 0, 1e-4f);
    EXPECT_NEAR(ls.worldPosition(ls.particles()[0], {10, 0, 0}, {}).x, 10, 1e-4f);
}

// A lifetime of 0.2 s is 12 frames, so the 60 frames would kill all five particles if they aged by
// unscaled time.
TEST_F(RenderParticleTest, PausedGameFreezesParticlesAndDeactivationClearsThem) {
    ParticleSystem* ps = makeEmitter(0, 0.2f);
    engine.tick(kDt);
    ps->emit(5);
    Time::setTimeScale(0);
    engine.runFrames(60, kDt);
    EXPECT_EQ(ps->particleCount(), 5) << "time scale 0 stops particle time";
    Time::setTimeScale(1);
    // No tick follows, so the particles have to be cleared by the deactivation itself.
    ps->gameObject()->setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticleTest, ParticlesFadeOutAndChangeSizeOverTheirLife) {
    ParticleSystem* ps = makeEmitter(0, 1);
    ps->settings().startSize = 2;
    ps->settings().endSize = 0.5f;
    ps->settings().startColor = Color{1, 0.5f, 0.25f, 1};
    // Both start colours are made equal so that the expected green value does not depend on which
    // of them a particle gets.
    ps->settings().startColorAlt = ps->settings().startColor;
    engine.tick(kDt);
    ps->emit(1);
    engine.runFrames(30, kDt);  // half its life
    const auto& sim = ps->simulation();
    const Particle& p = sim.particles()[0];
    // endSize is a factor on startSize, not a size: 2 * (1 + 0.5) / 2 = 1.5. Blending from 2 to an
    // absolute 0.5 would give 1.25. The tolerance of 0.02 allows an age error of one frame, which
    // changes the size by about 0.017.
    EXPECT_NEAR(sim.sizeOf(p), 2 * 0.75f, 0.02f) << "halfway from 1x to 0.5x";
    EXPECT_NEAR(sim.colorOf(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(sim.colorOf(p).g, 0.5f, 1e-4f);
}

TEST_F(RenderParticleTest, EmittersNeverDrawFromTheGameRandomSequence) {
    Random::seed(1234);
    const int expected = Random::range(0, 1000000);
    // Seeding again before the emitter is created puts its creation under test as well. A single
    // draw from the shared sequence, by the constructor, the emission or the update, would shift
    // the next number.
    Random::seed(1234);
    ParticleSystem* ps = makeEmitter(0, 1);
    ps->settings().shape = ParticleShape::Sphere;
    engine.tick(kDt);
    ps->emit(100);
    engine.runFrames(5, kDt);
    EXPECT_EQ(Random::range(0, 1000000), expected);
}

TEST_F(RenderParticleTest, VisualEffectFiresItsBurstsAndEndsWhenTheyDie) {
    GameObject* go = GameObject::create("fireworks");
    auto* fx = go->addComponent<VisualEffect>(VisualEffect::fireworks(Color::red(), Color::yellow()));
    fx->setPlayOnEnable(false);
    engine.tick(kDt);
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->aliveParticleCount(), 70) << "the first burst goes off at once";
    // The count of 140 also requires that no particle of the first burst has died by 0.5 s.
    engine.runFrames(30, kDt);  // 0.5 s: the second burst (0.35 s) is out, the third (0.7 s) not yet
    EXPECT_EQ(fx->aliveParticleCount(), 140);
    engine.runFrames(240, kDt);
    EXPECT_EQ(fx->aliveParticleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(RenderParticleTest, VisualEffectStopAndReactivation) {
    GameObject* go = GameObject::create("sparkle");
    auto* fx = go->addComponent<VisualEffect>(VisualEffect::sparkle(Color::yellow()));
    fx->setLoop(true);
    fx->setLoopInterval(0.5f);
    engine.tick(kDt);
    EXPECT_TRUE(fx->isPlaying()) << "plays when enabled";
    // Two seconds cover several loop intervals of 0.5 s, so the effect has to restart to be still
    // playing.
    engine.runFrames(120, kDt);
    EXPECT_TRUE(fx->isPlaying()) << "a looping effect keeps going";
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    go->setActive(false);
    EXPECT_EQ(fx->aliveParticleCount(), 0);
    go->setActive(true);
    engine.tick(kDt);
    EXPECT_TRUE(fx->isPlaying()) << "enabling again plays it again";
}

// The near emitter is created first and emits first, so creation order would give the wrong
// result. From the camera at z = -10 the distances are 15 and 60, and a larger z means farther
// away.
TEST_F(RenderParticleTest, RendererGathersLiveParticlesFarthestFirst) {
    ParticleSystem* near = makeEmitter(0, 5);
    ParticleSystem* far = makeEmitter(0, 5);
    near->transform()->setPosition({0, 0, 5});
    far->transform()->setPosition({0, 0, 50});
    GameObject* cam = GameObject::create("camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    cam->addComponent<Camera>();
    engine.tick(kDt);
    near->emit(3);
    far->emit(2);
    // The particles were emitted after the previous tick, so another one is needed before
    // lastFrame() contains them.
    engine.tick(kDt);
    const RenderFrame& f = engine.subsystem<RenderSystem>().lastFrame();
    ASSERT_EQ(f.particles.size(), 5u);
    ASSERT_EQ(f.particleBatches.size(), 2u);
    EXPECT_EQ(f.particleBatches[0].count, 2) << "the far emitter is drawn first";
    EXPECT_GT(f.particles.front().position.z, f.particles.back().position.z);
}

// The spray a replay shows does not depend on what earlier engines of the same process made.
TEST(RenderParticleSeeds, TheFirstEmitterOfEachEngineThrowsTheSameParticles) {
    Debug::setEcho(false);
    // The engine is local to the lambda and is destroyed on return, so the second call starts over
    // in the same process with whatever static state the first one left.
    auto firstSpray = [] {
        Engine engine;
        auto* ps = GameObject::create("spray")->addComponent<ParticleSystem>();
        GameObject::create("another")->addComponent<ParticleSystem>();  // later emitters draw other seeds
        ps->settings().shapeRadius = 1;
        ps->emit(5);
        std::vector<Vector3> out;
        // Adding position and velocity lets one vector per particle reflect both the start point
        // and the throw.
        for (const Particle& p : ps->simulation().particles()) out.push_back(p.velocity + p.position);
        return out;
    };
    const std::vector<Vector3> first = firstSpray();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_NE(first[0], first[1]) << "particles of one burst differ";
    // The comparison is exact, without a tolerance, because equal seeds have to reproduce the same
    // floats.
    EXPECT_EQ(firstSpray(), first);
}
