/*
 * Translates quality levels into renderer settings and lets Auto lower its level when frames run
 * late. QualityGovernor only chooses the level: configure sets the start and empties the counters,
 * and frame judges one window of frames at a time. When frame returns true, the caller has to pass
 * the new level through effectsOf and on to the renderer.
 */
#include "engine/render/PictureQuality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

const char* pictureQualityName(PictureQuality quality) {
    switch (quality) {
        case PictureQuality::Auto: return "auto";
        case PictureQuality::Low: return "low";
        case PictureQuality::Medium: return "medium";
        case PictureQuality::High: return "high";
    }
    return "auto";
}

PictureQuality pictureQualityFromInt(int stored) {
    // Relies on Auto being the lowest number of the enumeration and High the highest.
    if (stored < static_cast<int>(PictureQuality::Auto) || stored > static_cast<int>(PictureQuality::High))
        return PictureQuality::Auto;
    return static_cast<PictureQuality>(stored);
}

QualityEffects effectsOf(PictureQuality level, bool softwareRenderer) {
    switch (level) {
        case PictureQuality::Low: return {0, softwareRenderer ? 1.0f : 0.75f, true};
        case PictureQuality::Medium: return {2, 1.0f, false};
        case PictureQuality::High:
        case PictureQuality::Auto: return {4, 1.0f, false};
    }
    return {4, 1.0f, false};
}

bool isSoftwareRenderer(std::string_view rendererName) {
    std::string name(rendererName);
    // tolower needs a value that fits an unsigned char; a plain negative char would be undefined
    // behaviour.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

void QualityGovernor::configure(PictureQuality setting, bool softwareRenderer) {
    setting_ = setting;
    if (setting != PictureQuality::Auto) {
        level_ = setting;
    } else {
        level_ = softwareRenderer ? PictureQuality::Low : PictureQuality::High;
    }
    frames_ = 0;
    misses_ = 0;
}

bool QualityGovernor::frame(double seconds) {
    if (setting_ != PictureQuality::Auto) return false;
    ++frames_;
    if (seconds > kMissedFrame) ++misses_;
    if (frames_ < kWindowFrames) return false;
    // Twelve slow frames out of 120 are tolerated; the thirteenth brings the step down once the
    // window is full.
    const bool stepDown = misses_ > kAllowedMisses && level_ != PictureQuality::Low;
    frames_ = 0;
    misses_ = 0;
    if (!stepDown) return false;
    // High (3) becomes Medium (2), then Low (1). The check for Low above keeps this from reaching
    // Auto (0). Nothing here raises the level again; only configure does.
    level_ = static_cast<PictureQuality>(static_cast<int>(level_) - 1);
    return true;
}

}  // namespace engine
