#pragma once
// BodyTrigger: on each rider body part. A touch of the finish before any crash wins the ride;
// a touch of anything else but a checkpoint crashes it.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class BodyTrigger : public engine::Component {
public:
    static bool finish;

    std::shared_ptr<engine::AudioClip> bonesCrackSound, hitSound, oohCrowdSound;
    engine::Ref<engine::AudioSource> bonesCrackSC, hitSC, oohCrowdSC;
    engine::Ref<engine::Text> winText, crashText;
    bool nextLevel = false;

    // What the ride's crash touched ("<part> hit <object>"), for the ride report and the log.
    static std::string lastCrashCause;
    // Game time of the fixed step whose contact won or crashed the ride last (ride reports).
    static double lastEndTime;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    class Motorcycle_Controller* rootController() const;
};
