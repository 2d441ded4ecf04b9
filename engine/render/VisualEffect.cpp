/*
 * Runs a timed list of bursts, with one particle simulation per burst. The burst, its layer and
 * its fired flag share an index across three vectors, which buildLayers() lines up before play()
 * uses them. Enabling only requests a start; LateUpdate() then calls play(), advances the clock,
 * fires bursts that are due and steps the simulations. Stopping ends the clock but not the
 * stepping, so particles already out can finish.
 */
#include "engine/render/VisualEffect.h"

#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Counted afresh in every engine, like the particle emitters' seeds.
std::uint32_t seed = 0x85EBCA6Bu;
const ClassSlot seedSlot("VisualEffect burst seeds", seed);
std::uint32_t effectSeed() {
    // The step is odd and unsigned addition wraps, so layers made one after another get different
    // seeds.
    seed += 0xC2B2AE35u;
    return seed;
}
}  // namespace

// A layer must stay quiet until its burst fires, so the particle settings that would start it by
// itself are turned off. World space leaves the particles where they burst when the effect's
// object moves on.
VisualEffect::Burst::Burst() {
    particles.emissionRate = 0;
    particles.looping = false;
    particles.playOnAwake = false;
    particles.simulationSpace = SimulationSpace::World;
}

void VisualEffect::setBursts(std::vector<Burst> bursts) {
    bursts_ = std::move(bursts);
    layers_.clear();
    fired_.clear();
}

void VisualEffect::buildLayers() {
    // With the count unchanged the simulations are kept and only their settings renewed, so a
    // replay does not wipe particles still in the air.
    if (layers_.size() == bursts_.size()) {
        for (std::size_t i = 0; i < bursts_.size(); ++i) layers_[i].settings = bursts_[i].particles;
        return;
    }
    layers_.clear();
    for (const Burst& b : bursts_) {
        layers_.emplace_back(effectSeed());
        layers_.back().settings = b.particles;
    }
    fired_.assign(bursts_.size(), false);
}

void VisualEffect::play() {
    // A play() by hand before the first LateUpdate() uses up the pending automatic start, which
    // would otherwise begin the effect a second time.
    autoPlayPending_ = false;
    buildLayers();
    playing_ = true;
    time_ = 0;
    fired_.assign(bursts_.size(), false);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Ends a stream left from the previous run without clearing its particles; OnDisable()
        // passes true to clear them. Only layers with an emission rate are started again, as the
        // others just emit on their burst.
        layers_[i].stop(false);
        if (bursts_[i].particles.emissionRate > 0) layers_[i].play();
    }
    // Bursts at time 0 go off at once.
    const Transform* t = transform();
    for (std::size_t i = 0; i < bursts_.size(); ++i) {
        if (bursts_[i].time > 0) continue;
        layers_[i].emit(bursts_[i].count, t->transformPoint(bursts_[i].offset), t->rotation());
        // Marked here so that LateUpdate() does not fire the same burst again, possibly in this
        // very frame.
        fired_[i] = true;
    }
}

void VisualEffect::stop() {
    // Also cancels an automatic start that has not happened yet.
    autoPlayPending_ = false;
    playing_ = false;
    for (ParticleSimulation& layer : layers_) layer.stop(false);
}

int VisualEffect::aliveParticleCount() const {
    int n = 0;
    for (const ParticleSimulation& layer : layers_) n += layer.particleCount();
    return n;
}

void VisualEffect::OnEnable() {
    // Decided at the first frame update, after the scene set playOnEnable.
    autoPlayPending_ = true;
    Engine::current().subsystem<RenderSystem>().add(this);
}

void VisualEffect::OnDisable() {
    playing_ = false;
    autoPlayPending_ = false;
    for (ParticleSimulation& layer : layers_) layer.stop(true);
    // Pairs with add() in OnEnable(), so the render system does not keep a pointer to a disabled
    // effect.
    Engine::current().subsystem<RenderSystem>().remove(this);
}

void VisualEffect::LateUpdate() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnEnable_) play();
    }
    const float dt = Time::deltaTime();
    const Transform* t = transform();
    if (playing_) {
        time_ += dt;
        if (loop_ && loopInterval_ > 0 && time_ >= loopInterval_) {
            // Subtracting the interval instead of setting zero keeps the overshoot, so the rhythm
            // does not drift: with an interval of 2, a clock at 2.01 goes on from 0.01. An
            // interval of 0 or less does not restart the effect.
            time_ -= loopInterval_;
            fired_.assign(bursts_.size(), false);
        }
        for (std::size_t i = 0; i < bursts_.size(); ++i) {
            // A burst goes off in the first frame that reaches its time: with steps of 0.1 s, one
            // set to 0.35 fires at about 0.4.
            if (fired_[i] || time_ < bursts_[i].time) continue;
            layers_[i].emit(bursts_[i].count, t->transformPoint(bursts_[i].offset), t->rotation());
            fired_[i] = true;
        }
    }
    bool streaming = false;
    const Vector3 g = layers_.empty() ? Vector3{} : worldGravity();
    // Runs even when playing_ is false, because particles still out after stop() need stepping to
    // age and die.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].gravity = g;
        layers_[i].step(dt, t->transformPoint(bursts_[i].offset), t->rotation());
        streaming = streaming || layers_[i].isEmitting();
    }
    if (playing_ && !loop_) {
        // A one-shot effect ends only when three things hold: all bursts fired, no layer still
        // streams and no particle is alive. Without the first test it would end in the gap before
        // a later burst. With no bursts at all it ends at its first update.
        bool allFired = true;
        for (bool f : fired_) allFired = allFired && f;
        if (allFired && !streaming && aliveParticleCount() == 0) playing_ = false;
    }
}

// ---------------------------------------------------------------- ready-made effects

std::vector<VisualEffect::Burst> VisualEffect::fireworks(Color a, Color b) {
    std::vector<Burst> out;
    const Vector3 spots[3] = {{-3, 6, 2}, {3, 7.5f, 3}, {0, 9, 4}};
    for (int i = 0; i < 3; ++i) {
        Burst burst;
        // The three shells go off at 0, 0.35 and 0.7 seconds.
        burst.time = 0.35f * static_cast<float>(i);
        burst.count = 70;
        burst.offset = spots[i];
        ParticleSettings& p = burst.particles;
        p.shape = ParticleShape::Sphere;
        p.startSpeed = {5, 8};
        p.startLifetime = {1.0f, 1.6f};
        p.startSize = {0.22f, 0.38f};
        // The first and third shells take colour a, the second b; the alternate colour is the same
        // one mixed halfway to white.
        p.startColor = i % 2 ? b : a;
        p.startColorAlt = Color::lerp(i % 2 ? b : a, Color::white(), 0.5f);
        // Alpha 0 at the end lets the sparks fade out instead of vanishing.
        p.endColor = {1, 0.8f, 0.6f, 0};
        p.endSize = 0.4f;
        p.gravityModifier = 0.3f;
        p.drag = 1.4f;
        p.additive = true;
        out.push_back(burst);
    }
    return out;
}

std::vector<VisualEffect::Burst> VisualEffect::dustPuff(Color dust) {
    Burst burst;
    burst.count = 18;
    ParticleSettings& p = burst.particles;
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 0.3f;
    p.startSpeed = {0.8f, 2.4f};
    p.startLifetime = {0.6f, 1.1f};
    p.startSize = {0.4f, 0.8f};
    p.startColor = {dust.r, dust.g, dust.b, 0.75f};
    // The second shade is 15 percent darker, so a dust red of 0.6 varies down to 0.51.
    p.startColorAlt = Color{dust.r * 0.85f, dust.g * 0.85f, dust.b * 0.85f, 0.6f};
    p.endSize = 2.2f;
    p.drag = 2.5f;
    // A negative modifier turns gravity round, so the dust drifts slightly upwards.
    p.gravityModifier = -0.05f;
    return {burst};
}

// The burst keeps its default time of 0, so it goes off inside play() itself.
std::vector<VisualEffect::Burst> VisualEffect::sparkle(Color c) {
    Burst burst;
    burst.count = 26;
    ParticleSettings& p = burst.particles;
    p.shape = ParticleShape::Sphere;
    p.startSpeed = {1.5f, 3.2f};
    p.startLifetime = {0.4f, 0.8f};
    p.startSize = {0.12f, 0.22f};
    p.startColor = c;
    p.startColorAlt = Color::white();
    p.drag = 1.0f;
    p.additive = true;
    return {burst};
}

}  // namespace engine
