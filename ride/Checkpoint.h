#pragma once
// Checkpoint: the bike state of the race scene, class-wide: the template of the chosen bike
// (`moto`, the race controller's first bike), the last respawn point reached (`lastPoint`) and
// the bike made by a respawn (`newBike`). Placed as a trigger volume it also records the
// respawn point, recolours a marker and plays a sound when the player passes.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

class Checkpoint : public engine::Component {
public:
    // One template per bike of the store, indexed by the selected bike number.
    std::vector<engine::Template> motorcycleTemplate;
    std::string tagToCheck = "Player";
    engine::Color activatedColor{0, 1, 0, 1};
    engine::Ref<engine::MeshRenderer> objectToChangeColor;
    engine::Ref<engine::AudioSource> audioSource;

    // The respawn marker once a checkpoint has been reached; reads as nothing once that scene is gone.
    static engine::Ref<engine::Transform> lastPoint;
    static engine::Template moto;
    static engine::Ref<engine::GameObject> newBike;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void enablescript() {}

    // A new bike from `moto` at the respawn marker, upright (identity rotation), in newBike.
    static void Reset();
};
