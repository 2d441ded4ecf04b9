#pragma once
// Building blocks for clips synthesised in code: a seeded noise source, filters, a
// band-limited oscillator, buffer helpers for one-shots and seamless loops, and a sung
// vowel for crowd voices. Deterministic: the same calls give the same samples everywhere.
// Each clip is a function that fills a Buffer; deferred() makes it a clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioConstants.h"

namespace engine::synth {

using Buffer = std::vector<float>;
inline constexpr int kRate = audio_constants::kMixRate;
inline constexpr double kTwoPi = 6.283185307179586;

inline int frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// xorshift32: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    uint32_t nextU32() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float unit() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float noise() { return unit() * 2.0f - 1.0f; }                                       // [-1, 1)
    float uniform(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t s_;
};

// RBJ cookbook biquad, transposed direct form II.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;

    float process(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
        Biquad f;
        f.b0 = static_cast<float>(b0 / a0);
        f.b1 = static_cast<float>(b1 / a0);
        f.b2 = static_cast<float>(b2 / a0);
        f.a1 = static_cast<float>(a1 / a0);
        f.a2 = static_cast<float>(a2 / a0);
        return f;
    }
    static double omega(double hz) { return kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate; }
    static Biquad lowpass(double hz, double q = 0.7071) {
        const double w = omega(hz), c = std::cos(w), al = std::sin(w) / (2 * q);
        return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
    }
    static Biquad highpass(double hz, double q = 0.7071) {
        const double w = omega(hz), c = std::cos(w), al = std::sin(w) / (2 * q);
        return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
    }
    // Peak gain 1 at `hz`.
    static Biquad bandpass(double hz, double q) {
        const double w = omega(hz), c = std::cos(w), al = std::sin(w) / (2 * q);
        return make(al, 0, -al, 1 + al, -2 * c, 1 - al);
    }
    // Keeps the state, changes the response (for swept filters).
    void retune(const Biquad& f) {
        b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
    }
};

// Band-limited oscillator (polyBLEP), phase in cycles.
struct Osc {
    double phase = 0;
    static float blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return static_cast<float>(t + t - t * t - 1);
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return static_cast<float>(t * t + t + t + 1);
        }
        return 0;
    }
    void advance(double dt) {
        phase += dt;
        phase -= std::floor(phase);
    }
    float saw(double hz) {
        const double dt = hz / kRate;
        const float v = static_cast<float>(2 * phase - 1) - blep(phase, dt);
        advance(dt);
        return v;
    }
    float square(double hz) {
        const double dt = hz / kRate;
        double half = phase + 0.5;
        half -= std::floor(half);
        const float v = (phase < 0.5 ? 1.0f : -1.0f) + blep(phase, dt) - blep(half, dt);
        advance(dt);
        return v;
    }
    float sine(double hz) {
        const float v = static_cast<float>(std::sin(kTwoPi * phase));
        advance(hz / kRate);
        return v;
    }
};

// ---------------------------------------------------------------- buffer helpers

// Adds `x` at `index` taken round the buffer (a loop's tail rings into its start).
void addWrapped(Buffer& b, long index, float x);
// Runs a filter round a loop until its state at the end matches the start, then writes
// the settled pass: the filtered loop is as seamless as the input.
void filterLoop(Buffer& b, Biquad f, int settlePasses = 2);
Buffer filtered(const Buffer& in, const Biquad& f, bool loop);
void addScaled(Buffer& dst, const Buffer& src, float k);
void removeMean(Buffer& b);
void normalize(Buffer& b, float peak);
void saturate(Buffer& b, float drive);
// One-shots: a short rise from 0 and a fall to exactly 0 at the last sample.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);
// A one-pole DC blocker for one-shots (≈ 20 Hz).
void blockDc(Buffer& b);
// A clip of `frames` frames whose samples `build` makes when first needed, clamped to full
// scale.
std::shared_ptr<AudioClip> deferred(const char* name, int frames, Buffer (*build)());

// A sung vowel: a glottal sawtooth through three formant resonators.
struct Vowel {
    float f1, f2, f3;
    float g2, g3;
};

// One crowd voice into `out` from `start`, `length` seconds long. `contour(t01)` scales
// the pitch over the voice's life, `envelope(t)` is its loudness at t seconds.
template <class Contour, class Envelope>
void sing(Buffer& out, int start, double length, double hz, const Vowel& v, float amp, Rng& rng,
          Contour contour, Envelope envelope, float breath) {
    Osc osc;
    osc.phase = rng.unit();
    Biquad f1 = Biquad::bandpass(v.f1, 6), f2 = Biquad::bandpass(v.f2, 8), f3 = Biquad::bandpass(v.f3, 10);
    const double vibHz = rng.uniform(4.5f, 6.5f), vibDepth = rng.uniform(0.006f, 0.018f);
    const double vibPhase = rng.unit();
    // Pitch and loudness move slowly: work them out every kControl frames, and glide
    // the loudness linearly in between so it does not step.
    constexpr int kControl = 32;
    const int n = std::min(frames(length), static_cast<int>(out.size()) - start);
    double f = hz;
    float env = envelope(0.0f);
    for (int block = 0; block < n; block += kControl) {
        const double t = static_cast<double>(block) / kRate;
        f = hz * contour(static_cast<float>(t / length)) * (1 + vibDepth * std::sin(kTwoPi * (vibHz * t + vibPhase)));
        const float next = envelope(static_cast<float>(t + static_cast<double>(kControl) / kRate));
        const int end = std::min(block + kControl, n);
        for (int i = block; i < end; ++i) {
            const float e = env + (next - env) * static_cast<float>(i - block) / kControl;
            const float src = osc.saw(f) + breath * rng.noise();
            const float y = f1.process(src) + v.g2 * f2.process(src) + v.g3 * f3.process(src);
            out[start + i] += amp * e * y;
        }
        env = next;
    }
}

}  // namespace engine::synth
