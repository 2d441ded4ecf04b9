#pragma once
// Tuning constants of the audio layer, each with its unit and the reason for its value.

namespace engine::audio_constants {

// Mixer and clip sample rate, frames per second. 44.1 kHz is what phone and desktop
// audio hardware run natively, so SDL rarely has to resample.
inline constexpr int kMixRate = 44100;

// Frames per device callback. 512 frames is 11.6 ms at 44.1 kHz: short enough that the
// engine's pitch follows the throttle without an audible lag, long enough that a phone's
// audio thread is not woken too often.
inline constexpr int kDeviceBufferFrames = 512;

// Frames over which a voice's gain moves from one value to the next (5.8 ms). A volume
// or distance change applied in one sample would click; a ramp this short still
// follows a fast fly-by.
inline constexpr int kGainRampFrames = 256;

// Frames of fade-out after stop(), pause() or disabling a sounding source (5.8 ms):
// cutting a waveform mid-cycle clicks, a fade this short is heard as a clean stop.
inline constexpr int kReleaseFrames = 256;

// Fading tails mixed at once. Stops come a few per frame at most; a sixteenth one
// replaces the quietest tail.
inline constexpr int kMaxReleaseTails = 16;

// Playback-rate range. The bike engine uses [0.5, 1.8]; 3 is the usual engine limit and
// keeps linear interpolation from aliasing badly. Negative rates (reverse) are not supported.
inline constexpr float kMinPitch = 0.0f;
inline constexpr float kMaxPitch = 3.0f;

// The mix is linear up to this level and bends smoothly towards ±1 above it, so several
// loud sounds together saturate instead of wrapping or hard-clipping.
inline constexpr float kSoftClipKnee = 0.8f;

// Default distances of a source, metres: full volume within 1 m, silent (linear roll-off)
// or no longer attenuated (logarithmic roll-off) beyond 500 m.
inline constexpr float kDefaultMinDistance = 1.0f;
inline constexpr float kDefaultMaxDistance = 500.0f;

}  // namespace engine::audio_constants
