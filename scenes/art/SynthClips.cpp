/*
 * Synthesises the game's sounds and menu tune instead of loading them. A builder fills a Buffer by
 * adding up oscillators, filtered noise and notes, then sets its peak level. One-shot clips end
 * with faded edges, while the engine loop and the music wrap their tails round to the start. The
 * public functions return shared handles that pair a builder with its length, and makeAll has all
 * the clips made in parallel. Builders that use noise seed their own Rng with a constant, so the
 * order of draws is part of the sound.
 */
#include "scenes/art/SynthClips.h"

#include <cmath>
#include <cstdint>
#include <future>

#include "engine/audio/Synth.h"

namespace scenes::SynthClips {

using engine::AudioClip;
using namespace engine::synth;

namespace {

// Each clip's length, known before its samples are made: its builder and its handle share it.
constexpr int kEnginePeriod = 490;   // 90 firings a second, 490 frames apart,
constexpr int kEngineFirings = 180;  // 180 of them: exactly 2 s
constexpr double kCheerSeconds = 3.5;
constexpr double kOohSeconds = 2.0;
constexpr double kHitSeconds = 0.45;
constexpr double kChimeSeconds = 1.1;
constexpr double kWinSeconds = 2.0;
constexpr double kLoseSeconds = 2.4;
constexpr double kClickSeconds = 0.04;

// Lays 180 jittered exhaust pulses and hiss bursts round a loop, then passes both through resonant
// filters to give the engine its tone. Whatever runs past the last frame has to continue at the
// first, or the loop would click on each turn.
Buffer buildEngineLoop() {
    constexpr int kPeriod = kEnginePeriod;
    constexpr int kFirings = kEngineFirings;
    const int n = kPeriod * kFirings;
    Rng rng(0x2B1C0DE5u);
    Buffer pulse(n, 0.0f), noise(n, 0.0f);
    // About 20 frames at 44100 a second; the hiss decay below is about 132.
    const double tau = 0.00045 * kRate;     // exhaust pulse rise, frames
    const double noiseTau = 0.003 * kRate;  // port hiss decay, frames
    for (int k = 0; k < kFirings; ++k) {
        // Combustion varies cycle to cycle; now and then one is weak (the two-stroke burble).
        float a = 1.0f + 0.15f * rng.noise();
        if (rng.unit() < 0.06f) a *= 0.45f;
        // The half period puts the first firing near frame 245, so the jitter of about 2 % of a
        // period, some 10 frames, cannot carry it before the start.
        const long at = static_cast<long>(k * kPeriod + kPeriod / 2 + std::lround(rng.noise() * 0.02 * kPeriod));
        // A pressure wave out of the port: a sharp push, then the pipe's suck back.
        for (int i = 0; i < static_cast<int>(10 * tau); ++i) {
            // t * exp(1 - t) rises from 0 to exactly 1 at t = 1 and then dies away. The second
            // copy starts 2.5 rises later, upside down and at 0.55, and takes the wave to about
            // -0.26 at t1 = 3.5.
            const double t1 = i / tau;
            const double t2 = (i - 2.5 * tau) / tau;
            double g = t1 * std::exp(1 - t1);
            if (t2 > 0) g -= 0.55 * t2 * std::exp(1 - t2);
            addWrapped(pulse, at + i, static_cast<float>(a * g));
        }
        // The hiss runs for about 661 frames, longer than the 490 between firings, so neighbouring
        // bursts overlap and the last one passes the end of the buffer.
        for (int i = 0; i < static_cast<int>(5 * noiseTau); ++i)
            addWrapped(noise, at + i, static_cast<float>(0.5 * a * std::exp(-i / noiseTau)) * rng.noise());
    }
    Buffer mix(n, 0.0f);
    // The last argument is true for this loop and false in the one-shot clips: here the filter's
    // ringing has to join up across the seam.
    addScaled(mix, filtered(pulse, Biquad::bandpass(180, 1.5), true), 1.0f);   // crankcase thump
    addScaled(mix, filtered(pulse, Biquad::bandpass(520, 5.0), true), 0.8f);   // expansion chamber ring
    addScaled(mix, filtered(noise, Biquad::bandpass(1700, 1.8), true), 0.5f);  // port rasp
    addScaled(mix, filtered(noise, Biquad::bandpass(3400, 2.5), true), 0.2f);
    for (int i = 0; i < n; ++i) {  // a steady bed at the firing rate, whole cycles in the loop
        // 90 Hz makes 180 cycles in the 2 s loop and its octave 360, so both sines end where they
        // began.
        const double ph = kTwoPi * 90.0 * i / kRate;
        mix[i] += static_cast<float>(0.12 * std::sin(ph) + 0.07 * std::sin(2 * ph + 1.1));
    }
    filterLoop(mix, Biquad::lowpass(6000));
    removeMean(mix);
    // Bringing the peak to 1 first gives saturate the same drive whatever the layers added up to.
    // Saturating a lopsided wave can shift its mean, so the mean is removed again before the final
    // level is set. There is no edge fade, as it would make a dip on each turn.
    normalize(mix, 1.0f);
    saturate(mix, 1.8f);
    removeMean(mix);
    normalize(mix, 0.55f);
    return mix;
}

// Layers babble, 48 voices, 140 claps and two whistles into one buffer, then shapes the whole with
// a single swell and decay.
Buffer buildCrowdCheer() {
    const double length = kCheerSeconds;
    const int n = frames(length);
    Rng rng(0xC4EE6u);
    Buffer out(n, 0.0f);

    // Babble: band-limited noise, its loudness wandering at speech rate.
    Buffer bed(n);
    for (float& x : bed) x = rng.noise();
    Buffer babble = filtered(bed, Biquad::bandpass(900, 0.6), false);
    addScaled(babble, filtered(bed, Biquad::bandpass(2200, 1.0), false), 0.4f);
    double lfoHz[5], lfoPh[5];
    // The comma keeps the draws in order, rate then phase, for each of the five.
    for (int j = 0; j < 5; ++j) lfoHz[j] = rng.uniform(2, 9), lfoPh[j] = rng.unit();
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double m = 0;
        for (int j = 0; j < 5; ++j) m += std::sin(kTwoPi * (lfoHz[j] * t + lfoPh[j]));
        // Five sines keep m between -5 and 5, so the level moves between 0.30 and 1.00 and never
        // turns negative.
        out[i] += 0.35f * babble[i] * static_cast<float>(0.65 + 0.07 * m);
    }

    // Voices shouting "yeah" and "hey", most at once, some joining later.
    const Vowel vowels[] = {{730, 1090, 2440, 0.6f, 0.3f}, {530, 1840, 2480, 0.5f, 0.3f}, {660, 1700, 2400, 0.6f, 0.3f}};
    // 34 voices start within the first half second and 14 between 0.5 and 2 s. The latest possible
    // end is 2.0 + 1.4 = 3.4 s, inside the 3.5 s clip.
    for (int v = 0; v < 48; ++v) {
        const bool early = v < 34;
        const double start = early ? rng.uniform(0.0f, 0.5f) : rng.uniform(0.5f, 2.0f);
        const double dur = rng.uniform(0.5f, 1.4f);
        const bool female = rng.unit() < 0.45f;
        const double hz = female ? rng.uniform(220, 400) : rng.uniform(120, 210);
        const Vowel& vowel = vowels[rng.nextU32() % 3];
        const float amp = rng.uniform(0.5f, 1.0f) * 0.55f;
        const float rise = rng.uniform(0.15f, 0.35f);
        sing(out, frames(start), dur, hz, vowel, amp, rng,
             [rise](float t) { return 1 + rise * smoothstep(0, 0.25f, t) - 0.1f * smoothstep(0.7f, 1, t); },
             [dur](float t) { return smoothstep(0, 0.06f, t) * (1 - smoothstep(0.6f * dur, dur, t)); }, 0.15f);
    }

    // Hand claps: each a few quick noise spikes through a hollow resonance.
    for (int c = 0; c < 140; ++c) {
        // The power above 1 crowds the claps towards the start: a draw of 0.5 lands at about 1.31
        // s, where an even spread would give 1.58 s.
        const double at = 0.15 + 2.85 * std::pow(rng.unit(), 1.3);
        const float amp = rng.uniform(0.3f, 0.8f) * 0.35f;
        Biquad f = Biquad::bandpass(rng.uniform(1000, 1500), 1.2);
        const int start = frames(at), len = frames(0.06);
        for (int i = 0; i < len && start + i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Spikes at 0, 4 and 9 ms with falling strength. The conditions hold the later two at
            // zero until their time; without them the exponentials would be largest before it,
            // about 20 for the last one at t = 0.
            const double spikes = std::exp(-t / 0.008) + 0.6 * (t > 0.004 ? std::exp(-(t - 0.004) / 0.003) : 0) +
                                  0.4 * (t > 0.009 ? std::exp(-(t - 0.009) / 0.003) : 0);
            out[start + i] += amp * f.process(static_cast<float>(spikes) * rng.noise());
        }
    }

    // Two whistles.
    for (double at : {0.5, 1.3}) {
        // One oscillator per whistle, kept across the frames, so its phase runs on smoothly while
        // the pitch climbs from 2200 to about 2900 Hz and sinks to about 2650.
        Osc osc;
        const int start = frames(at), len = frames(0.55);
        for (int i = 0; i < len && start + i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const double hz = 2200 + 700 * smoothstep(0, 0.2f, t) - 250 * smoothstep(0.35f, 0.55f, t) +
                              30 * std::sin(kTwoPi * 6 * t);
            out[start + i] += 0.12f * smoothstep(0, 0.03f, t) * (1 - smoothstep(0.4f, 0.55f, t)) * osc.sine(hz);
        }
    }

    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The long fade from 1.6 s also covers late voices and claps, so the crowd dies down as
        // one.
        out[i] *= smoothstep(0, 0.2f, t) * (1 - smoothstep(1.6f, static_cast<float>(length), t));
    }
    // The offset goes before the peak is measured, and the edge fade comes last so that no later
    // step disturbs the ends.
    blockDc(out);
    normalize(out, 0.7f);
    fadeEdges(out, 0.005, 0.01);
    return out;
}

Buffer buildCrowdOoh() {
    const double length = kOohSeconds;
    const int n = frames(length);
    Rng rng(0x00A00B1Eu);
    Buffer out(n, 0.0f);
    const Vowel oo{320, 850, 2250, 0.35f, 0.1f}, oh{450, 800, 2400, 0.4f, 0.1f};
    for (int v = 0; v < 30; ++v) {
        const double start = rng.uniform(0.0f, 0.12f);
        // Voices start up to 0.12 s apart but all run to the end of the clip: one that starts at
        // 0.1 s lasts 1.9 s.
        const double dur = length - start;
        const bool female = rng.unit() < 0.4f;
        const double hz = female ? rng.uniform(190, 320) : rng.uniform(100, 170);
        const float amp = rng.uniform(0.6f, 1.0f) * 0.5f;
        const float fall = rng.uniform(0.16f, 0.28f);
        sing(out, frames(start), dur, hz, rng.unit() < 0.7f ? oo : oh, amp, rng,
             [fall](float t) { return 1 + 0.06f * smoothstep(0, 0.15f, t) - fall * smoothstep(0.2f, 0.9f, t); },
             [](float t) { return smoothstep(0, 0.12f, t) * (t < 0.5f ? 1.0f : std::exp(-(t - 0.5f) / 0.45f)); },
             0.1f);
    }
    // Breath noise under the voices, strongest just after the start and fading with a 0.6 s time
    // constant.
    Buffer breath(n);
    for (float& x : breath) x = rng.noise();
    breath = filtered(breath, Biquad::bandpass(450, 0.8), false);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] += 0.06f * breath[i] * smoothstep(0, 0.1f, t) * std::exp(-t / 0.6f);
    }
    out = filtered(out, Biquad::lowpass(3000), false);  // the soft, closed "oo"
    blockDc(out);
    normalize(out, 0.65f);
    fadeEdges(out, 0.005, 0.02);
    return out;
}

// Sums four layers that die at different speeds, from a 90 ms thump down to a 1.5 ms click, so the
// sound starts bright and ends as a low thud.
Buffer buildHit() {
    const int n = frames(kHitSeconds);
    Rng rng(0x7417u);
    Buffer out(n, 0.0f);
    Osc thump;
    Biquad body = Biquad::lowpass(600), crunch = Biquad::bandpass(2500, 0.9), click = Biquad::highpass(4000);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Falls from 120 Hz towards 45; after 40 ms it is at about 73.
        const double hz = 45 + 75 * std::exp(-t / 0.04);  // the ground gives, the pitch drops
        float x = static_cast<float>(std::exp(-t / 0.09)) * thump.sine(hz);
        x += 0.6f * static_cast<float>(std::exp(-t / 0.03)) * body.process(rng.noise());
        x += 0.35f * static_cast<float>(std::exp(-t / 0.012)) * crunch.process(rng.noise());
        x += 0.3f * static_cast<float>(std::exp(-t / 0.0015)) * click.process(rng.noise());
        out[i] = x;
    }
    for (int k = 0; k < 6; ++k) {  // gravel crackles in the first 60 ms
        // A crackle starts between 5 and 60 ms and lasts 6 ms, each through a new filter with its
        // own pitch and no ringing left from the last.
        const int at = frames(rng.uniform(0.005f, 0.06f));
        Biquad f = Biquad::bandpass(rng.uniform(1500, 3500), 2);
        for (int i = 0; i < frames(0.006) && at + i < n; ++i)
            out[at + i] += 0.25f * static_cast<float>(std::exp(-i / (0.0015 * kRate))) * f.process(rng.noise());
    }
    // The layers can add up to well over 1 at the start. Saturation rounds those peaks off before
    // the level is set, which leaves the body louder beside the attack. The opening fade is under
    // 1 ms, so the hit keeps its edge.
    saturate(out, 2.0f);
    blockDc(out);
    normalize(out, 0.85f);
    fadeEdges(out, 0.0008, 0.03);
    return out;
}

// A bell note: inharmonic partials, each dying at its own rate.
void bell(Buffer& out, int start, double hz, float amp) {
    struct Partial {
        double ratio;
        float amp;
        double tau;
    } partials[] = {{1.0, 1.0f, 0.45}, {2.0, 0.45f, 0.25}, {2.003, 0.2f, 0.3}, {3.0, 0.25f, 0.15},
                    {4.16, 0.12f, 0.09}, {5.43, 0.06f, 0.06}};
    const int n = static_cast<int>(out.size());
    for (const Partial& p : partials) {
        Osc osc;
        for (int i = 0; start + i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::min(1.0, t / 0.002) * std::exp(-t / p.tau);
            // Stops once a partial is inaudible. The time test is needed because the envelope is 0
            // on the very first frame and would end the note there.
            if (env < 1e-5 && t > 0.01) break;
            out[start + i] += amp * p.amp * static_cast<float>(env) * osc.sine(hz * p.ratio);
        }
    }
}

Buffer buildCheckpointChime() {
    Buffer out(frames(kChimeSeconds), 0.0f);
    bell(out, 0, midiHz(81), 0.8f);           // A5
    bell(out, frames(0.11), midiHz(88), 1.0f);  // E6, a fifth above
    normalize(out, 0.6f);
    // The lowest partials are still sounding when the 1.1 s buffer ends, so this fade is what
    // keeps the cut from clicking.
    fadeEdges(out, 0.001, 0.05);
    return out;
}

// A brass-like note: two detuned saws through a lowpass that opens with the attack.
void brass(Buffer& out, double start, double hz, double hold, double release, float amp) {
    Osc a, b;
    // A different starting phase keeps the two saws from jumping together at the start of the
    // note.
    b.phase = 0.37;
    Biquad lp = Biquad::lowpass(800, 1.0);
    const int begin = frames(start), len = frames(hold + release);
    const int n = static_cast<int>(out.size());
    for (int i = 0; i < len && begin + i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float env = smoothstep(0, 0.015f, t) * (0.7f + 0.3f * std::exp(-t / 0.1f));
        if (t > hold) env *= 1 - smoothstep(static_cast<float>(hold), static_cast<float>(hold + release), t);
        // Retuned every 32 frames, less than 1 ms, as new coefficients on each frame would cost
        // much more. The first retune comes before the first sample, so the note starts at 700 Hz
        // and opens to about 4300.
        if (i % 32 == 0) lp.retune(Biquad::lowpass(700 + 3800 * env, 1.0));
        // Vibrato grows in between 0.3 and 0.6 s, so short notes end before it starts.
        const double vib = 1 + 0.008 * smoothstep(0.3f, 0.6f, t) * std::sin(kTwoPi * 5.5 * t);
        const float x = a.saw(hz * vib * 1.0023) + b.saw(hz * vib / 1.0023);
        out[begin + i] += amp * env * lp.process(0.5f * x);
    }
}

Buffer buildWinSting() {
    Buffer out(frames(kWinSeconds), 0.0f);
    const double steps[] = {72, 76, 79};  // C5 E5 G5, then the chord
    // The notes last 0.16 s but start 0.12 s apart, so each overlaps the next slightly. The chord
    // enters at 0.36 s, where a fourth step would fall, and ends at 1.96 s, just inside the 2 s
    // clip.
    for (int k = 0; k < 3; ++k) brass(out, 0.12 * k, midiHz(steps[k]), 0.1, 0.06, 0.8f);
    for (double note : {72.0, 76.0, 79.0, 84.0}) brass(out, 0.36, midiHz(note), 1.25, 0.35, 0.55f);
    bell(out, frames(0.36), midiHz(96), 0.12f);  // a glint on top
    blockDc(out);
    normalize(out, 0.7f);
    fadeEdges(out, 0.001, 0.05);
    return out;
}

// Four falling saw notes, each through its own resonant lowpass. They start 0.42 s apart and the
// first three last 0.48 s with their release, so the line has no gaps.
Buffer buildLoseSting() {
    Buffer out(frames(kLoseSeconds), 0.0f);
    const double notes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    double at = 0.0;
    for (int k = 0; k < 4; ++k) {
        const bool last = k == 3;
        const double len = last ? 1.15 : 0.4;
        Osc osc;
        Biquad wah = Biquad::lowpass(400, 3.0);
        const int begin = frames(at), total = frames(len + 0.08);
        for (int i = 0; i < total && begin + i < static_cast<int>(out.size()); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Position within the note, held at 1 through the release so that the mute stays
            // closed there.
            const float u = std::min(t / static_cast<float>(len), 1.0f);
            // The plunger mute opens and closes over each note.
            if (i % 32 == 0) {
                // The float sine can dip just below zero at u = 1, and a negative number to the
                // power 1.5 is NaN, which would then spoil the filter. The max prevents that. The
                // cutoff peaks at 1500 Hz in the middle of the note.
                const float open = std::pow(std::max(std::sin(3.14159265f * u), 0.0f), 1.5f);
                wah.retune(Biquad::lowpass(400 + 1100 * open, 3.0));
            }
            double hz = midiHz(notes[k]);
            // The last note alone slides down by 3 % and gains a wobble of 2.5 % at 6 Hz.
            if (last) hz *= (1 - 0.03 * u) * (1 + 0.025 * smoothstep(0.1f, 0.4f, t) * std::sin(kTwoPi * 6 * t));
            float env = smoothstep(0, 0.03f, t);
            if (t > len) env *= 1 - smoothstep(static_cast<float>(len), static_cast<float>(len + 0.08), t);
            if (last) env *= 1 - 0.6f * smoothstep(0.5f, 1.15f, t);
            out[begin + i] += 0.6f * env * wah.process(osc.saw(hz));
        }
        at += 0.42;
    }
    blockDc(out);
    normalize(out, 0.65f);
    fadeEdges(out, 0.001, 0.05);
    return out;
}

// Two tones an octave apart and a noise tick, all gone within a few hundredths of a second.
Buffer buildButtonClick() {
    const int n = frames(kClickSeconds);
    Rng rng(0xC11Cu);
    Buffer out(n, 0.0f);
    Osc hi, lo;
    Biquad tick = Biquad::highpass(3000);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(std::exp(-t / 0.006)) * hi.sine(1800) +
                 0.5f * static_cast<float>(std::exp(-t / 0.01)) * lo.sine(900) +
                 0.4f * static_cast<float>(std::exp(-t / 0.0015)) * tick.process(rng.noise());
    }
    normalize(out, 0.5f);
    fadeEdges(out, 0.0003, 0.008);
    return out;
}

// The menu music: four bars at 120 bpm in A minor (Am F C G).
constexpr int kBeat = kRate / 2;  // 120 bpm
// At 44100 frames a second a beat is 22050 frames, a bar 88200 and the whole tune 352800, or 8 s.
constexpr int kBar = 4 * kBeat;
constexpr int kBars = 4;
constexpr int kMusicFrames = kBars * kBar;

// Notes are MIDI numbers, turned into frequencies by midiHz.
struct Chord {
    int root;      // bass note
    int voice[3];  // pad voicing, close voice leading
};
// Neighbouring chords share notes where they can: from the first to the second only 64 moves, up
// to 65.
constexpr Chord kChords[kBars] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};

// Kick every beat, snare on 2 and 4, hats on the sixteenths.
Buffer musicDrums(Rng& rng) {
    Buffer drums(kMusicFrames, 0.0f);
    for (int beat = 0; beat < 4 * kBars; ++beat) {
        const int at = beat * kBeat;
        // A new oscillator per beat starts each kick at the same phase, so they all sound alike.
        // The pitch drops from 138 Hz towards 48.
        Osc k;
        for (int i = 0; i < frames(0.4); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const float env = static_cast<float>(std::min(1.0, t / 0.001) * std::exp(-t / 0.18));
            addWrapped(drums, at + i, 0.55f * env * k.sine(48 + 90 * std::exp(-t / 0.03)));
        }
        // Beats count from 0, so the odd ones are 2 and 4 of the bar.
        if (beat % 2 == 1) {
            Biquad f = Biquad::bandpass(1800, 0.8);
            Osc tone;
            for (int i = 0; i < frames(0.3); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const float x = static_cast<float>(std::exp(-t / 0.07)) * f.process(rng.noise()) +
                                0.4f * static_cast<float>(std::exp(-t / 0.05)) * tone.sine(185);
                addWrapped(drums, at + i, 0.3f * x);
            }
        }
        for (int s = 0; s < 4; ++s) {
            const float level = s == 2 ? 0.12f : 0.05f;  // open on the off-beat
            Biquad f = Biquad::highpass(7000);
            // A sixteenth is 5512.5 frames. Rounding each position from the beat gives 5513, 11025
            // and 16538, so the half frames never add up to a drift.
            const long hat = at + std::lround(s * kBeat / 4.0);
            for (int i = 0; i < frames(0.08); ++i)
                addWrapped(drums, hat + i,
                           level * static_cast<float>(std::exp(-i / (0.025 * kRate))) * f.process(rng.noise()));
        }
    }
    return drums;
}

// Plucked eighths on each chord's root.
Buffer musicBass() {
    // Semitones above the root: 12 is the octave, 7 the fifth that leads into the next bar.
    const int bassPattern[8] = {0, 0, 12, 0, 0, 0, 12, 7};
    Buffer bass(kMusicFrames, 0.0f);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        const int barAt = bar * kBar;
        for (int e = 0; e < 8; ++e) {
            Osc o;
            Biquad lp = Biquad::lowpass(1500, 1.2);
            const long at = barAt + e * kBeat / 2;
            const double hz = midiHz(c.root + bassPattern[e]);
            // A note lasts 0.24 s and an eighth 0.25 s, so the bass falls silent before each new
            // pluck.
            for (int i = 0; i < frames(0.24); ++i) {
                const float t = static_cast<float>(i) / kRate;
                // The cutoff falls from 1500 Hz towards 300 within the note, which gives the
                // pluck.
                if (i % 32 == 0) lp.retune(Biquad::lowpass(300 + 1200 * std::exp(-t / 0.06f), 1.2));
                const float env = smoothstep(0, 0.004f, t) * (1 - smoothstep(0.2f, 0.24f, t));
                addWrapped(bass, at + i, 0.3f * env * lp.process(o.saw(hz)));
            }
        }
    }
    return bass;
}

// Sixteenths over the chord and its octave, with a dotted-eighth echo run round the loop
// until it settles.
Buffer musicArpeggio() {
    const int n = kMusicFrames;
    const int arpPattern[8] = {0, 1, 2, 3, 1, 2, 3, 2};
    Buffer arp(n, 0.0f);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        const int barAt = bar * kBar;
        for (int s = 0; s < 16; ++s) {
            Osc o;
            Biquad lp = Biquad::lowpass(2500);
            const long at = barAt + std::lround(s * kBeat / 4.0);
            const int idx = arpPattern[s % 8];
            // Indexes 0 to 2 pick a chord note and 3 the lowest one an octave up; then all go up
            // an octave. The first chord's 57, 60 and 64 thus play as 69, 72, 76 and 81.
            const int note = (idx < 3 ? c.voice[idx] : c.voice[0] + 12) + 12;
            for (int i = 0; i < frames(0.25); ++i) {
                const float t = static_cast<float>(i) / kRate;
                const float env = smoothstep(0, 0.003f, t) * std::exp(-t / 0.09f) * (1 - smoothstep(0.2f, 0.25f, t));
                addWrapped(arp, at + i, 0.18f * env * lp.process(0.6f * o.square(midiHz(note))));
            }
        }
    }
    // Three sixteenths, rounded to 16538 frames.
    const int delay = static_cast<int>(std::lround(0.375 * kRate));
    const float feedback = 0.35f, wet = 0.5f;
    Buffer comb = arp;
    // The first frames take their echo from the end of the loop, which is complete only after a
    // pass has run, so the passes repeat until the seam agrees. Adding n keeps the index from
    // going negative. The error shrinks by 0.35 per delay, and some 21 delays fit in the loop.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < n; ++i) comb[i] = arp[i] + feedback * comb[(i - delay + n) % n];
    // The echo is read from comb while arp is written, so the added echoes are not echoed again.
    for (int i = 0; i < n; ++i) arp[i] += wet * comb[(i - delay + n) % n];
    return arp;
}

// Each chord held over its bar, released into the next (round the loop too).
Buffer musicPad(Rng& rng) {
    Buffer pad(kMusicFrames, 0.0f);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        const int barAt = bar * kBar;
        for (int v : c.voice) {
            Osc a, b;
            // A random phase per voice keeps the saws of a chord from starting in step.
            b.phase = rng.unit();
            Biquad lp = Biquad::lowpass(1200);
            const double hz = midiHz(v);
            const double barSeconds = static_cast<double>(kBar) / kRate;
            // A note runs half a second past its 2 s bar, fading while the next chord rises over
            // 0.35 s. The last bar's tail wraps into the first.
            for (int i = 0; i < frames(barSeconds + 0.5); ++i) {
                const float t = static_cast<float>(i) / kRate;
                float env = smoothstep(0, 0.35f, t);
                if (t > barSeconds) env *= 1 - smoothstep(static_cast<float>(barSeconds), static_cast<float>(barSeconds + 0.5), t);
                const float x = a.saw(hz * 1.004) + b.saw(hz / 1.004);
                addWrapped(pad, barAt + i, 0.09f * env * lp.process(0.5f * x));
            }
        }
    }
    return pad;
}

Buffer buildMenuMusic() {
    const int n = kMusicFrames;
    Rng rng(0x3E7u);
    // The drums draw their noise first, then the pads their phases, as they always have.
    // Each part goes into the mix as soon as it is made and is dropped there: the mix then
    // never holds more than one part beside it (each is as long as the whole tune).
    Buffer out(n, 0.0f);
    // Drums and pads share one Rng, so swapping these calls would change both parts.
    addScaled(out, musicDrums(rng), 1.0f);
    addScaled(out, musicBass(), 1.0f);
    addScaled(out, musicArpeggio(), 1.0f);
    addScaled(out, musicPad(rng), 1.0f);
    // Finished like the engine loop and without an edge fade, so the tune repeats with no dip at
    // the seam.
    removeMean(out);
    normalize(out, 1.0f);
    saturate(out, 1.3f);
    removeMean(out);
    normalize(out, 0.5f);
    return out;
}

// One handle per clip for the whole process; the samples are made when first needed.
template <Buffer (*Build)()>
std::shared_ptr<AudioClip> handle(const char* name, int frames) {
    // Each Build makes its own instance of this function and so its own static clip. Name and
    // length count only on the first call, and the length must match what Build returns, which is
    // why both use the same constants.
    static const std::shared_ptr<AudioClip> clip = deferred(name, frames, Build);  // thread-safe
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> engineLoop() {
    return handle<buildEngineLoop>("engineLoop", kEnginePeriod * kEngineFirings);
}
std::shared_ptr<AudioClip> crowdCheer() { return handle<buildCrowdCheer>("crowdCheer", frames(kCheerSeconds)); }
std::shared_ptr<AudioClip> crowdOoh() { return handle<buildCrowdOoh>("crowdOoh", frames(kOohSeconds)); }
std::shared_ptr<AudioClip> hit() { return handle<buildHit>("hit", frames(kHitSeconds)); }
std::shared_ptr<AudioClip> checkpointChime() {
    return handle<buildCheckpointChime>("checkpointChime", frames(kChimeSeconds));
}
std::shared_ptr<AudioClip> winSting() { return handle<buildWinSting>("winSting", frames(kWinSeconds)); }
std::shared_ptr<AudioClip> loseSting() { return handle<buildLoseSting>("loseSting", frames(kLoseSeconds)); }
std::shared_ptr<AudioClip> buttonClick() { return handle<buildButtonClick>("buttonClick", frames(kClickSeconds)); }
std::shared_ptr<AudioClip> menuMusic() { return handle<buildMenuMusic>("menuMusic", kMusicFrames); }

// Collects the handles only; no samples are asked for here.
std::vector<std::shared_ptr<AudioClip>> all() {
    return {engineLoop(), crowdCheer(), crowdOoh(), hit(), checkpointChime(),
            winSting(), loseSting(), buttonClick(), menuMusic()};
}

std::vector<std::shared_ptr<AudioClip>> makeAll() {
    std::vector<std::shared_ptr<AudioClip>> clips = all();
    // Each clip is independent, so they are made side by side; a clip made already is
    // just handed back.
    std::vector<std::future<void>> making;
    // The launch policy forces a thread per clip; the default could put the work off until get()
    // and run it in turn. The lambdas refer to elements of `clips`, so the vector must not change
    // until they finish.
    for (const auto& clip : clips) making.push_back(std::async(std::launch::async, [&clip] { clip->data(); }));
    // get() waits and passes on an exception from a builder. If one is thrown, `making` is
    // destroyed before `clips`, and its futures wait for their threads, so no reference is left
    // dangling.
    for (auto& m : making) m.get();
    return clips;
}

}  // namespace scenes::SynthClips
