/*
 * Shapes sample buffers in place, with filtered() working on a copy, and turns a build function
 * into a clip made on demand.
 */
#include "engine/audio/Synth.h"

#include <numeric>

namespace engine::synth {

void addWrapped(Buffer& b, long index, float x) {
    const long n = static_cast<long>(b.size());
    // The remainder keeps the sign of index, hence the correction: in a buffer of 100, index 205
    // lands on 5 and -3 on 97. The buffer must not be empty.
    long i = index % n;
    if (i < 0) i += n;
    b[i] += x;
}

void filterLoop(Buffer& b, Biquad f, int settlePasses) {
    // The output is dropped here; these passes only bring the filter's state to what it is at the
    // loop's end.
    for (int p = 0; p < settlePasses; ++p)
        for (float x : b) f.process(x);
    for (float& x : b) x = f.process(x);
}

Buffer filtered(const Buffer& in, const Biquad& f, bool loop) {
    Buffer out = in;
    if (loop) {
        filterLoop(out, f);
    } else {
        Biquad g = f;
        for (float& x : out) x = g.process(x);
    }
    return out;
}

void addScaled(Buffer& dst, const Buffer& src, float k) {
    for (size_t i = 0; i < dst.size() && i < src.size(); ++i) dst[i] += src[i] * k;
}

void removeMean(Buffer& b) {
    if (b.empty()) return;
    const double mean = std::accumulate(b.begin(), b.end(), 0.0) / b.size();
    for (float& x : b) x -= static_cast<float>(mean);
}

void normalize(Buffer& b, float peak) {
    float m = 0;
    for (float x : b) m = std::max(m, std::fabs(x));
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& x : b) x *= k;
}

void saturate(Buffer& b, float drive) {
    // Scales the curve so that an input of 1 still gives 1; drive must not be 0.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : b) x = std::tanh(drive * x) * norm;
}

void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(b.size());
    const int fin = std::min(n, std::max(1, frames(inSeconds)));
    const int fout = std::min(n, std::max(2, frames(outSeconds)));
    for (int i = 0; i < fin; ++i) b[i] *= static_cast<float>(i) / fin;
    // Runs backwards from the last sample: with fout 5 the final five are scaled by 1, 0.75, 0.5,
    // 0.25 and 0.
    for (int i = 0; i < fout; ++i) b[n - 1 - i] *= static_cast<float>(i) / (fout - 1);
}

void blockDc(Buffer& b) {
    const float r = 1.0f - static_cast<float>(kTwoPi * 20.0 / kRate);
    float x1 = 0, y1 = 0;
    for (float& x : b) {
        const float y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        x = y;
    }
}

std::shared_ptr<AudioClip> deferred(const char* name, int frames, Buffer (*build)()) {
    return AudioClip::createDeferred(name, frames, [build] {
        Buffer b = build();
        for (float& x : b) x = std::clamp(x, -1.0f, 1.0f);
        return b;
    });
}

}  // namespace engine::synth
