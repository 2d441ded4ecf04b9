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

}  // namespace

namespace {

// Where the vertical line at x crosses the outline: its highest and lowest points there.
bool span(const std::vector<Vector2>& outline, float x, float* top, float* bottom) {
    bool hit = false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
        const float y = a.x == b.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        const float yLow = a.x == b.x ? std::min(a.y, b.y) : y;
        *top = hit ? std::max(*top, y) : y;
        *bottom = hit ? std::min(*bottom, yLow) : yLow;
        hit = true;
    }
    return hit;
}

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
    const int bins = static_cast<int>(std::ceil((lastX_ - firstX_) / kStep)) + 1;
    std::vector<float> bottom(bins, kNone), top(bins, kNone);
    for (const auto& outline : outlines) {
        if (outline.size() < 3) continue;
        float minX = kNone, maxX = -kNone;
        for (Vector2 p : outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        const int from = std::clamp(static_cast<int>(std::floor((minX - firstX_) / kStep)), 0, bins - 1);
        const int to = std::clamp(static_cast<int>(std::floor((maxX - firstX_) / kStep)), 0, bins - 1);
        for (int i = from; i <= to; ++i) {
            const float x0 = std::max(minX, firstX_ + i * kStep), x1 = std::min(maxX, firstX_ + (i + 1) * kStep);
            float lowTop = kNone, low = kNone;
            for (int k = 0; k <= 4; ++k) {
                float t = 0, b = 0;
                if (!span(outline, x0 + (x1 - x0) * static_cast<float>(k) / 4, &t, &b)) continue;
                // Planks, seesaws and thin ledges bridge gaps; the ground goes under them.
                if (t - b < kThinnest) continue;
                lowTop = std::min(lowTop, t);
                low = std::min(low, std::max(b, t - kDeepestBelowTop));
            }
            if (lowTop == kNone) continue;
            top[i] = std::min(top[i], lowTop);
            bottom[i] = std::min(bottom[i], low);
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
