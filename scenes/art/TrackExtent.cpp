#include "scenes/art/TrackExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace scenes {
namespace {

constexpr float kNone = std::numeric_limits<float>::max();
constexpr float kDeepestBelowTop = 3.0f;  // a tall piece does not drag the ground down with it
constexpr float kThinnest = 0.6f;         // metres of solid that count as ground under the track
constexpr float kLongest = 3000.0f;       // metres of track the backdrop follows

}  // namespace

namespace {

// Fills the stretches marked kNone from the lower of their nearest marked neighbours.
void fillGaps(std::vector<float>& line, const std::vector<float>& from) {
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i) {
        if (line[i] != kNone) continue;
        int l = i, r = i;
        while (l >= 0 && from[l] == kNone) --l;
        while (r < n && from[r] == kNone) ++r;
        line[i] = std::min(l >= 0 ? from[l] : kNone, r < n ? from[r] : kNone);
        if (line[i] == kNone) line[i] = 0;
    }
}

// The lowest value within one step either side.
std::vector<float> spreadLow(const std::vector<float>& line) {
    std::vector<float> out = line;
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - 1); j <= std::min(n - 1, i + 1); ++j) out[i] = std::min(out[i], line[j]);
    return out;
}

}  // namespace

TrackExtent::TrackExtent(const std::vector<std::vector<Vector2>>& outlines, float depth) : depth_(depth) {
    firstX_ = kNone;
    lastX_ = -kNone;
    for (const auto& outline : outlines)
        for (Vector2 p : outline) {
            firstX_ = std::min(firstX_, p.x);
            lastX_ = std::max(lastX_, p.x);
        }
    if (firstX_ > lastX_) firstX_ = lastX_ = 0;
    // A hostile file may spread its pieces over kilometres; the backdrop covers a long level
    // and stops there.
    lastX_ = std::min(lastX_, firstX_ + kLongest);
    const int bins = static_cast<int>(std::ceil((lastX_ - firstX_) / kStep)) + 1;
    constexpr int kSamplesPerBin = 4;
    const float ds = kStep / kSamplesPerBin;
    const int samples = bins * kSamplesPerBin;
    std::vector<float> bottom(bins, kNone), top(bins, kNone);
    std::vector<float> high(samples), low(samples);
    for (const auto& outline : outlines) {
        if (outline.size() < 3) continue;
        float minX = kNone, maxX = -kNone;
        for (Vector2 p : outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        const int first = std::max(0, static_cast<int>(std::ceil((minX - firstX_) / ds)));
        const int last = std::min(samples - 1, static_cast<int>(std::floor((maxX - firstX_) / ds)));
        if (first > last) continue;
        std::fill(high.begin() + first, high.begin() + last + 1, -kNone);
        std::fill(low.begin() + first, low.begin() + last + 1, kNone);
        // Where each edge crosses the sample lines: the outline's highest and lowest points there.
        for (std::size_t e = 0; e < outline.size(); ++e) {
            const Vector2 a = outline[e], b = outline[(e + 1) % outline.size()];
            const int from = std::max(first, static_cast<int>(std::ceil((std::min(a.x, b.x) - firstX_) / ds)));
            const int to = std::min(last, static_cast<int>(std::floor((std::max(a.x, b.x) - firstX_) / ds)));
            for (int k = from; k <= to; ++k) {
                const float x = firstX_ + k * ds;
                const float y = a.x == b.x ? a.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                high[k] = std::max({high[k], y, a.x == b.x ? b.y : y});
                low[k] = std::min({low[k], y, a.x == b.x ? b.y : y});
            }
        }
        for (int k = first; k <= last; ++k) {
            // Planks, seesaws and thin ledges bridge gaps; the ground goes under them.
            if (high[k] - low[k] < kThinnest) continue;
            const int i = k / kSamplesPerBin;
            top[i] = std::min(top[i], high[k]);
            bottom[i] = std::min(bottom[i], std::max(low[k], high[k] - kDeepestBelowTop));
        }
    }
    floor_ = bottom;
    fillGaps(floor_, bottom);
    floor_ = spreadLow(floor_);
    // Over a gap the surface line drops to the floor, so a pit stays a pit.
    surface_ = top;
    for (int i = 0; i < bins; ++i)
        if (surface_[i] == kNone) surface_[i] = floor_[i];
    surface_ = spreadLow(surface_);
    // The far line: a running mean over +-10 steps of the near line.
    farFloor_.assign(bins, 0);
    for (int i = 0; i < bins; ++i) {
        float sum = 0;
        int n = 0;
        for (int j = std::max(0, i - 10); j <= std::min(bins - 1, i + 10); ++j, ++n) sum += floor_[j];
        farFloor_[i] = sum / static_cast<float>(n);
    }
}

float TrackExtent::sample(const std::vector<float>& line, float x) const {
    if (line.empty()) return 0;
    const float t = std::clamp((x - firstX_) / kStep, 0.0f, static_cast<float>(line.size() - 1));
    const int i = std::min(static_cast<int>(t), static_cast<int>(line.size()) - 1);
    const int j = std::min(i + 1, static_cast<int>(line.size()) - 1);
    return line[i] + (line[j] - line[i]) * (t - static_cast<float>(i));
}

float TrackExtent::floorAt(float x) const { return sample(floor_, x); }
float TrackExtent::farFloorAt(float x) const { return sample(farFloor_, x); }
float TrackExtent::surfaceAt(float x) const { return sample(surface_, x); }
float TrackExtent::lowestFloor() const {
    return floor_.empty() ? 0 : *std::min_element(floor_.begin(), floor_.end());
}

}  // namespace scenes
