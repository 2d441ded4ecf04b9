#pragma once
// VisualEffect: a short effect (fireworks, a dust puff, sparkles) built from timed particle
// bursts. It plays when enabled, unless told otherwise.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class VisualEffect : public Component {
public:
    struct Burst {
        Burst();
        float time = 0;  // seconds after play (or after the start of each loop)
        int count = 20;
        Vector3 offset;  // where it bursts, relative to the effect's object
        // emissionRate adds a steady stream while the effect plays; 0 by default.
        ParticleSettings particles;
    };

    VisualEffect() = default;
    explicit VisualEffect(std::vector<Burst> bursts) : bursts_(std::move(bursts)) {}

    const std::vector<Burst>& bursts() const { return bursts_; }
    void setBursts(std::vector<Burst> bursts);
    // A looping effect starts over every loopInterval seconds until stopped.
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    float loopInterval() const { return loopInterval_; }
    void setLoopInterval(float seconds) { loopInterval_ = seconds; }
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }

    // Enabling plays the effect at its first frame update when playOnEnable is set;
    // disabling stops it and clears its particles.
    // Starts the effect from its beginning; particles already out live on.
    void play();
    // No more bursts; the particles already out fade out on their own.
    void stop();
    // From play() until stop(), or until a non-looping effect fired every burst and its
    // last particle died.
    bool isPlaying() const { return playing_; }
    int aliveParticleCount() const;
    const std::vector<ParticleSimulation>& layers() const { return layers_; }

    // Ready-made effects.
    static std::vector<Burst> fireworks(Color a, Color b);
    static std::vector<Burst> dustPuff(Color dust);
    static std::vector<Burst> sparkle(Color c);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void buildLayers();

    std::vector<Burst> bursts_;
    std::vector<ParticleSimulation> layers_;
    std::vector<bool> fired_;
    bool loop_ = false;
    float loopInterval_ = 2;
    bool playOnEnable_ = true;
    bool autoPlayPending_ = false;
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine
