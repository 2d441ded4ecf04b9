#pragma once
// The ghost of a ride: where each of the bike's bodies (frame, forks, wheels, the rider's limbs)
// was, sampled every few fixed steps, so the ride can be shown again as a bike that moves the
// same way without touching anything. A text file beside the run's replay:
//
//   flipside-ghost 1
//   level desert/1
//   version 73a09ccfc477653b
//   step 0.02
//   bodies 16
//   0 -0.31 0.42 0 ...        (the step, then x, y and the angle about z of each body)
//   5 -0.29 0.42 0.1 ...
//
// The bikes are planar (no z motion, turns about z only), so x, y and one angle hold a pose.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace records {

// A ghost file may hold ten minutes of riding at its sampling rate, no more.
inline constexpr std::size_t kMaxGhostBytes = 4 << 20;  // 4 MiB
inline constexpr int kMaxGhostBodies = 64;
// Fixed steps between samples: ten a second at the game's 0.02 s step.
inline constexpr int kGhostSampleSteps = 5;

struct GhostPose {
    float x = 0, y = 0, angle = 0;  // metres, degrees about z
};

struct GhostSample {
    int step = 0;
    std::vector<GhostPose> bodies;
};

struct GhostTrack {
    std::string level;
    std::string levelVersion;
    float step = 0.02f;
    int bodies = 0;
    std::vector<GhostSample> samples;  // in step order

    // The poses at `step` (fractions between samples blend the two around it; before the first
    // and after the last sample, those samples). Empty without samples.
    std::vector<GhostPose> posesAt(double step) const;
    int lastStep() const { return samples.empty() ? 0 : samples.back().step; }
};

// Throws std::invalid_argument naming `name`, the line and the problem.
GhostTrack parseGhost(const std::string& name, const std::string& text);
std::string formatGhost(const GhostTrack& ghost);
GhostTrack loadGhost(const std::string& path);
// Throws std::runtime_error when the file cannot be written; written aside and renamed over.
void saveGhost(const std::string& path, const GhostTrack& ghost);

// The bike's bodies in ghost order: every object with a rigid body under the bike's root, depth
// first in child order (the same for every bike built from one template).
std::vector<engine::GameObject*> ghostBodies(engine::GameObject* bikeRoot);
// The pose of one of them now.
GhostPose poseOf(const engine::GameObject& body);

}  // namespace records
