#pragma once
// Particles: the emitter component (dirt spray, flip stars, sparks) and the simulation it
// runs. Particles are simulated in the frame update with the game's frame time, with or
// without a window, and drawn as camera-facing billboards.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

// A value picked at random between min and max for each particle.
struct FloatRange {
    float min = 0;
    float max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape {
    Point,       // all along the emitter's forward
    Cone,        // forward, spread up to shapeAngle degrees from it
    Sphere,      // every direction
    Hemisphere,  // every direction on the forward side
};

enum class SimulationSpace {
    Local,  // particles move with the emitter
    World,  // particles stay where they were emitted (trails, sprays)
};

struct ParticleSettings {
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second while playing
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{0.3f};  // metres across
    // Each particle starts with a colour picked between these two.
    Color startColor = Color::white();
    Color startColorAlt = Color::white();
    // Multiplies colour and size at the end of a particle's life (blended from 1 at birth):
    // the default fades particles out.
    Color endColor{1, 1, 1, 0};
    float endSize = 1;
    float gravityModifier = 0;  // times the world gravity
    float drag = 0;             // velocity lost per second, as a fraction
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;   // degrees, for Cone
    float shapeRadius = 0;   // metres: particles start anywhere within this ball
    int maxParticles = 1000;
    std::shared_ptr<Texture> texture;  // null: a soft round dot
    bool additive = false;             // glow (added light) instead of normal blending
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
};

// The simulation behind ParticleSystem and VisualEffect, usable on its own.
class ParticleSimulation {
public:
    explicit ParticleSimulation(std::uint32_t seed = 1);

    ParticleSettings settings;
    // The world gravity that gravityModifier scales (the components keep it in step with
    // the physics world's gravity).
    Vector3 gravity{0, -9.81f, 0};

    void play();
    // Stops emitting; `clear` also removes the particles already out.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Playing and still inside its emission time.
    bool isEmitting() const;
    // Emits `count` particles at once from the emitter pose, playing or not.
    void emit(int count, Vector3 emitterPosition, Quaternion emitterRotation);
    // Ages and moves particles by dt seconds, removes dead ones, and emits at the
    // emission rate while playing. The pose is the emitter's at the end of the step.
    void step(float dt, Vector3 emitterPosition, Quaternion emitterRotation);
    void clear() { particles_.clear(); }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current emission cycle.
    float time() const { return time_; }
    // A particle's world position and its current size and colour.
    Vector3 worldPosition(const Particle& p, Vector3 emitterPosition, Quaternion emitterRotation) const;
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

private:
    void spawn(Vector3 emitterPosition, Quaternion emitterRotation, float preAge);
    float random01();
    float pick(FloatRange r);

    std::vector<Particle> particles_;
    std::uint32_t rng_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    bool hasLastPose_ = false;
    Vector3 lastPosition_;
};

// The physics world's gravity, or the default (0, -9.81, 0) when the scene has none.
Vector3 worldGravity();

class ParticleSystem : public Component {
public:
    ParticleSystem();

    // The emitter's settings; change them before or while it plays.
    ParticleSettings& settings() { return sim_.settings; }
    const ParticleSettings& settings() const { return sim_.settings; }

    void play();
    void stop(bool clear = false);
    bool isPlaying() const { return sim_.isPlaying(); }
    bool isEmitting() const { return sim_.isEmitting(); }
    // Emits `count` particles now, whether or not the system is playing.
    void emit(int count);
    void clear() { sim_.clear(); }
    int particleCount() const { return sim_.particleCount(); }
    const ParticleSimulation& simulation() const { return sim_; }

    // Enabling plays the system at its first frame update when settings().playOnAwake is
    // set (so a scene can still turn that off after adding the component); disabling stops
    // it and clears its particles.
    void OnEnable() override;
    void OnDisable() override;
    // Steps the simulation with the frame time, after the frame's updates moved the emitter.
    void LateUpdate() override;

private:
    ParticleSimulation sim_;
    bool autoPlayPending_ = false;
};

}  // namespace engine
