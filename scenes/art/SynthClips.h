#pragma once
// The game's sounds, synthesised in code (engine/audio/Synth), so the game needs no sample
// files. Each function hands out the one handle of its clip for the whole process; its length
// is known at once and its samples are made when first needed (AudioClip::createDeferred):
// by the audio system's worker once a device plays, never in a silent or headless run.
// Making all of them takes about 0.3 s of one core; the menu music is the longest.
// Deterministic: the noise is seeded, so every run sounds the same.
//
// Looping clips (engineLoop, menuMusic) are rendered circularly: whatever rings past the
// end is added back at the start and filters run round the loop until settled, so the
// last sample joins the first like any two neighbours. One-shots rise from silence and
// fade to exactly 0.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace scenes::SynthClips {

// A single-cylinder two-stroke at about 5400 rpm (90 firings a second at pitch 1), 2 s
// seamless loop. Meant for loop = true and a pitch that follows the throttle.
std::shared_ptr<engine::AudioClip> engineLoop();
// A stadium crowd cheering and clapping, 3.5 s.
std::shared_ptr<engine::AudioClip> crowdCheer();
// A crowd's disappointed "ooh", 2 s.
std::shared_ptr<engine::AudioClip> crowdOoh();
// A body hitting the ground: low thud with a crunch, 0.45 s.
std::shared_ptr<engine::AudioClip> hit();
// A two-note bell chime for a checkpoint, 1.1 s.
std::shared_ptr<engine::AudioClip> checkpointChime();
// A rising brass-like fanfare ending on a major chord, 2 s.
std::shared_ptr<engine::AudioClip> winSting();
// A falling "wah-wah-wah-waah", 2.4 s.
std::shared_ptr<engine::AudioClip> loseSting();
// A short soft UI tick, 40 ms.
std::shared_ptr<engine::AudioClip> buttonClick();
// Four bars at 120 bpm in A minor (Am F C G): drums, bass, arpeggio, pad. 8 s seamless loop.
std::shared_ptr<engine::AudioClip> menuMusic();

// Every clip above, in that order, made or not (AudioSystem::makeAheadWhenAudible takes them).
std::vector<std::shared_ptr<engine::AudioClip>> all();
// The same, every clip made first, side by side on worker threads.
std::vector<std::shared_ptr<engine::AudioClip>> makeAll();

}  // namespace scenes::SynthClips
