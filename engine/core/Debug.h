#pragma once
// The debug log: plain text lines to stderr, and into a capture that tests read.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine::Debug {

enum class Level { Info, Warning, Error };

void log(const std::string& line);
void logWarning(const std::string& line);
void logError(const std::string& line);

// Lines are echoed to stderr unless turned off (tests turn it off to keep output readable).
void setEcho(bool on);

// Every line logged since the last clearCapture(), oldest first, without level prefixes.
const std::vector<std::string>& captured();
void clearCapture();
// True when some captured line contains `fragment`.
bool capturedContains(const std::string& fragment);

// Debug rays for an overlay that shows them for one frame; the renderer takes and clears them.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Color color;
};
void drawRay(Vector3 origin, Vector3 direction, Color color);
std::vector<Ray> takeRays();

}  // namespace engine::Debug
