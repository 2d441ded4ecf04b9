#pragma once
// The game's sounds, synthesised in code (engine/audio/Synth), so the game needs no sample files. Each is built once per
// process on first use (a few milliseconds; the menu music is the longest) and then
// shared. Deterministic: the noise is seeded, so every run sounds the same.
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

// Every clip above, in that order. Builds any not built yet, side by side on worker
// threads (about 0.2 s of work in all): call it at start-up or behind a loading screen so
// no clip is first built in the middle of a ride.
std::vector<std::shared_ptr<engine::AudioClip>> all();

}  // namespace scenes::SynthClips
