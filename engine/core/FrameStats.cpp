/*
 * Collects time per frame part and turns recorded frames into a table. Sections add seconds to one
 * static array, which takeFrame hands over and zeroes for the next frame. Recorded frames are kept
 * per object, and report reads only those.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace engine {
namespace {

std::array<double, static_cast<int>(FramePart::Count)>& currentFrame() {
    static std::array<double, static_cast<int>(FramePart::Count)> parts{};
    return parts;
}

// The value below which `fraction` of the sorted values lie (nearest rank).
double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    // The rank counts from 1: for five values and 0.5, 2.5 rounds up to 3, the third value at
    // index 2. The clamp keeps a fraction of 0 from giving rank 0.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void FrameStats::add(FramePart part, double seconds) { currentFrame()[static_cast<int>(part)] += seconds; }

std::array<double, static_cast<int>(FramePart::Count)> FrameStats::takeFrame() {
    // Reads and resets in one step, so time added afterwards counts towards the next frame.
    return std::exchange(currentFrame(), {});
}

std::string FrameStats::report() const {
    struct Row {
        const char* name;
        std::function<double(const Frame&)> of;
    };
    const Row rows[] = {
        {"frame", [](const Frame& f) { return f.interval; }},
        {"game", [](const Frame& f) { return f.game(); }},
        {"physics", [](const Frame& f) { return f.physics; }},
        {"render submit", [](const Frame& f) { return f.render; }},
        {"swap", [](const Frame& f) { return f.swap; }},
    };
    char line[160];
    std::snprintf(line, sizeof line, "frame stats: %zu frames (ms)     p50      p99      max     mean\n", frames_.size());
    std::string text = line;
    for (const Row& row : rows) {
        std::vector<double> values;
        values.reserve(frames_.size());
        double sum = 0;
        for (const Frame& f : frames_) {
            values.push_back(row.of(f) * 1000.0);
            sum += values.back();
        }
        // Both percentile and the maximum, read from the back, need ascending order. Each row is
        // sorted separately, so its figures may come from different frames than another row's.
        std::sort(values.begin(), values.end());
        const double mean = values.empty() ? 0 : sum / static_cast<double>(values.size());
        std::snprintf(line, sizeof line, "  %-26s %8.2f %8.2f %8.2f %8.2f\n", row.name, percentile(values, 0.5),
                      percentile(values, 0.99), values.empty() ? 0.0 : values.back(), mean);
        text += line;
    }
    return text;
}

}  // namespace engine
