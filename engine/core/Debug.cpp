/*
 * Keeps log lines and debug rays in two bounded lists guarded by one mutex. The three log
 * functions meet in write(), which stores the line and then may echo it to stderr. Rays wait until
 * takeRays() empties the list or a reset of class-wide state clears it; captured lines have no
 * such reset.
 */
#include "engine/core/Debug.h"
#include "engine/core/ClassState.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine::Debug {
namespace {
std::mutex gMutex;
std::vector<std::string> gCaptured;
bool gEcho = true;
std::vector<Ray> gRays;
// Rays are drawn by the frame after they were asked for: none crosses into a new engine.
const ClassSlot raysSlot = ClassSlot::resetBy("Debug rays", [] {
    std::lock_guard lock(gMutex);
    gRays.clear();
});

void write(Level level, const std::string& line) {
    std::lock_guard lock(gMutex);
    gCaptured.push_back(line);
    if (gCaptured.size() > 100000) gCaptured.erase(gCaptured.begin(), gCaptured.begin() + 50000);
    if (!gEcho) return;
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}
}  // namespace

void log(const std::string& line) { write(Level::Info, line); }
void logWarning(const std::string& line) { write(Level::Warning, line); }
void logError(const std::string& line) { write(Level::Error, line); }
void setEcho(bool on) {
    std::lock_guard lock(gMutex);
    gEcho = on;
}
const std::vector<std::string>& captured() { return gCaptured; }
void clearCapture() {
    std::lock_guard lock(gMutex);
    gCaptured.clear();
}
bool capturedContains(const std::string& fragment) {
    std::lock_guard lock(gMutex);
    for (const auto& l : gCaptured)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void drawRay(Vector3 origin, Vector3 direction, Color color) {
    std::lock_guard lock(gMutex);
    // With 4096 rays waiting, further ones are dropped, so the list stays bounded when nothing
    // takes them.
    if (gRays.size() < 4096) gRays.push_back({origin, direction, color});
}

std::vector<Ray> takeRays() {
    std::lock_guard lock(gMutex);
    // Taking and emptying happen under one lock, so no ray is handed out twice or lost in between.
    return std::exchange(gRays, {});
}

}  // namespace engine::Debug
