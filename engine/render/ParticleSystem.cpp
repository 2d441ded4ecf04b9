/*
 * Simulates particles and ties each simulation to a component in the scene. A step first ages,
 * pulls and moves the particles already out and erases the dead ones, and only then gives birth to
 * new ones through spawn, so a newborn is not moved twice. The component feeds its transform's
 * pose and the frame time into the step in LateUpdate, and stays registered with the render system
 * between OnEnable and OnDisable. Each simulation has one random generator, so the order of the
 * draws in spawn decides what a seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Particles draw from their own generator, so eye candy never shifts the game's random
// sequence. Each emitter gets a different, repeatable seed in creation order, counted afresh
// in every engine.
std::uint32_t seed = 0x9E3779B9u;
const ClassSlot seedSlot("ParticleSystem emitter seeds", seed);
std::uint32_t nextSeed() {
    // The increment is odd, so all 2^32 values come up before a seed repeats.
    seed += 0x6D2B79F5u;
    return seed;
}
}  // namespace

Vector3 worldGravity() {
    return Engine::current().findSubsystem<PhysicsWorld>() ? Physics::gravity() : Vector3{0, -9.81f, 0};
}

// ---------------------------------------------------------------- simulation

ParticleSimulation::ParticleSimulation(std::uint32_t seed) : rng_(seed ? seed : 1u) {}

// Xorshift can't leave a state of zero, which is why the constructor swaps a zero seed for 1; the
// shifts never turn a nonzero state into zero.
float ParticleSimulation::random01() {
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: the largest is 16777215 /
    // 16777216.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// A constant range still uses up one draw, so widening it later doesn't shift the values picked
// after it.
float ParticleSimulation::pick(FloatRange r) { return r.min + (r.max - r.min) * random01(); }

// Does nothing while already playing, so a repeated call doesn't restart the cycle. Forgetting the
// last pose keeps the first step from laying a trail from where the emitter used to be.
void ParticleSimulation::play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    hasLastPose_ = false;
}

// Particles left out still age and move, since step does that whether or not the system plays.
void ParticleSimulation::stop(bool clearParticles) {
    playing_ = false;
    emitCarry_ = 0;
    if (clearParticles) particles_.clear();
}

bool ParticleSimulation::isEmitting() const { return playing_ && (settings.looping || time_ < settings.duration); }

void ParticleSimulation::spawn(Vector3 emitterPosition, Quaternion emitterRotation, float preAge) {
    // At the limit the new particle is dropped and the old ones stay. A negative limit counts as
    // 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, settings.maxParticles)) return;
    // Direction in the emitter's frame (forward is +z).
    Vector3 dir{0, 0, 1};
    const float phi = 2 * Mathf::PI * random01();
    switch (settings.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Cone: {
            const float cosMax = std::cos(std::clamp(settings.shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
            // An even draw of the cosine spreads directions evenly over the cone's cap; an even
            // draw of the angle would crowd them at the axis. At 25 degrees cosMax is 0.906, so a
            // draw of 0.5 gives c = 0.953, about 17.6 degrees.
            const float c = 1 - (1 - cosMax) * random01();
            const float s = std::sqrt(std::max(0.0f, 1 - c * c));
            dir = {s * std::cos(phi), s * std::sin(phi), c};
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            float c = 1 - 2 * random01();
            // Mirrors the rear half onto the front, which keeps the spread even.
            if (settings.shape == ParticleShape::Hemisphere) c = std::fabs(c);
            const float s = std::sqrt(std::max(0.0f, 1 - c * c));
            dir = {s * std::cos(phi), s * std::sin(phi), c};
            break;
        }
    }
    Vector3 offset{};
    if (settings.shapeRadius > 0) {
        // Uniform within the ball: radius grows with the cube root.
        const float r = settings.shapeRadius * std::cbrt(random01());
        const float c = 1 - 2 * random01();
        const float s = std::sqrt(std::max(0.0f, 1 - c * c));
        const float a = 2 * Mathf::PI * random01();
        offset = Vector3{s * std::cos(a), s * std::sin(a), c} * r;
    }
    Particle p;
    // The floor of a millisecond keeps sizeOf and colorOf from dividing by zero.
    p.lifetime = std::max(1e-3f, pick(settings.startLifetime));
    p.startSize = pick(settings.startSize);
    p.startColor = Color::lerp(settings.startColor, settings.startColorAlt, random01());
    const float speed = pick(settings.startSpeed);
    // World particles take the emitter's pose once, here; local ones stay in its frame and get the
    // pose in worldPosition.
    if (settings.simulationSpace == SimulationSpace::World) {
        p.position = emitterPosition + emitterRotation * offset;
        p.velocity = emitterRotation * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    if (preAge > 0) {
        p.age = preAge;
        p.position += p.velocity * preAge;
    }
    // In a long step a particle may have outlived its lifetime before the step ends; it is never
    // stored.
    if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSimulation::emit(int count, Vector3 emitterPosition, Quaternion emitterRotation) {
    for (int i = 0; i < count; ++i) spawn(emitterPosition, emitterRotation, 0);
}

void ParticleSimulation::step(float dt, Vector3 emitterPosition, Quaternion emitterRotation) {
    if (dt > 0) {
        Vector3 g = gravity * settings.gravityModifier;
        // Local velocities are in the emitter's frame, so the world's gravity is turned into it.
        if (settings.simulationSpace == SimulationSpace::Local) g = emitterRotation.inverse() * g;
        // This factor stays between 0 and 1 for any dt, so drag never reverses a particle. Drag 2
        // over 0.1 s keeps 1 / 1.2 = 0.83 of the velocity.
        const float keep = 1.0f / (1.0f + std::max(0.0f, settings.drag) * dt);
        for (Particle& p : particles_) {
            p.age += dt;
            p.velocity += g * dt;
            p.velocity *= keep;
            p.position += p.velocity * dt;
        }
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());
    }

    if (playing_ && dt > 0) {
        // Only the part of this step inside the emission time emits.
        float emitTime = dt;
        if (!settings.looping) emitTime = std::clamp(settings.duration - time_, 0.0f, dt);
        time_ += dt;
        // The remainder carries into the next cycle: with a duration of 5, 5.01 becomes 0.01. A
        // zero duration is left out because fmod would give NaN.
        if (settings.looping && settings.duration > 0) time_ = std::fmod(time_, settings.duration);
        // The fraction carried over lets slow rates emit at all: 10 per second at 60 fps is 0.17 a
        // step, so one particle comes out about every sixth step.
        const float exact = std::max(0.0f, settings.emissionRate) * emitTime + emitCarry_;
        const int n = static_cast<int>(std::floor(exact));
        emitCarry_ = exact - static_cast<float>(n);
        // Spread this step's particles along the emitter's path, each aged by the time since
        // its own moment of birth, so a moving spray draws a smooth trail.
        const Vector3 from = hasLastPose_ ? lastPosition_ : emitterPosition;
        for (int i = 0; i < n; ++i) {
            // With n = 4, u runs 0.25, 0.5, 0.75, 1: the last particle is born at the emitter's
            // present position with age 0.
            const float u = static_cast<float>(i + 1) / static_cast<float>(n);
            spawn(lerp(from, emitterPosition, u), emitterRotation, (1 - u) * emitTime);
        }
        // A one-shot system counts as playing until its last particle is gone, though isEmitting
        // turns false at the duration.
        if (!settings.looping && time_ >= settings.duration && particles_.empty()) playing_ = false;
    }
    lastPosition_ = emitterPosition;
    hasLastPose_ = true;
}

Vector3 ParticleSimulation::worldPosition(const Particle& p, Vector3 emitterPosition,
                                          Quaternion emitterRotation) const {
    if (settings.simulationSpace == SimulationSpace::World) return p.position;
    // Only position and rotation apply; the transform's scale has no part in it.
    return emitterPosition + emitterRotation * p.position;
}

float ParticleSimulation::sizeOf(const Particle& p) const {
    const float t = Mathf::clamp01(p.age / p.lifetime);
    return p.startSize * Mathf::lerp(1.0f, settings.endSize, t);
}

Color ParticleSimulation::colorOf(const Particle& p) const {
    const float t = Mathf::clamp01(p.age / p.lifetime);
    return p.startColor * Color::lerp(Color::white(), settings.endColor, t);
}

// ---------------------------------------------------------------- component

ParticleSystem::ParticleSystem() : sim_(nextSeed()) {}

// Dropping the pending start here and in stop lets an explicit call before the first LateUpdate
// win over playOnAwake.
void ParticleSystem::play() {
    autoPlayPending_ = false;
    sim_.play();
}

void ParticleSystem::stop(bool clearParticles) {
    autoPlayPending_ = false;
    sim_.stop(clearParticles);
}

void ParticleSystem::emit(int count) {
    const Transform* t = transform();
    sim_.emit(count, t->position(), t->rotation());
}

void ParticleSystem::OnEnable() {
    // Decided at the first frame update, after the scene set playOnAwake.
    autoPlayPending_ = true;
    Engine::current().subsystem<RenderSystem>().add(this);
}

void ParticleSystem::OnDisable() {
    sim_.stop(true);
    // The render system keeps a bare pointer, so it must be taken back before the component goes
    // away.
    Engine::current().subsystem<RenderSystem>().remove(this);
}

void ParticleSystem::LateUpdate() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (sim_.settings.playOnAwake) sim_.play();
    }
    const Transform* t = transform();
    if (sim_.settings.gravityModifier != 0) sim_.gravity = worldGravity();
    sim_.step(Time::deltaTime(), t->position(), t->rotation());
}

}  // namespace engine
