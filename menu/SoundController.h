#pragma once
// SoundController: on the background-music object, which it keeps alive across scene loads
// so the menu music plays on into the race and back. Loading the menu again brings a second
// music object; it removes itself, so one tune plays, never two over each other.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class SoundController : public engine::Component {
public:
    // The music object kept alive, or nothing before the first menu.
    static engine::Ref<SoundController> live;

    std::shared_ptr<engine::AudioClip> menuClip, gameplayClip;  // not used by its behaviour

    void Awake() override;
    void Start() override;
};
