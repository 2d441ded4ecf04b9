/*
 * Keeps the audio system's listener registration in step with enabling, skipping removal once the
 * engine or subsystem is gone.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() { Audio::system().registerListener(this); }

void AudioListener::OnDisable() {
    if (!Engine::exists()) return;
    if (AudioSystem* audio = Engine::current().findSubsystem<AudioSystem>()) audio->unregisterListener(this);
}

}  // namespace engine
