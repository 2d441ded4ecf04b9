#pragma once
// Recorded rides: the controls held at every fixed step of a ride, run-length coded, with the
// level and bike they were ridden on. A text file, one run per line (assets/replays/README.md):
//
//   flipside-replay 2
//   level desert/1
//   version 5f0c2a9e81d4b7a3
//   bike trial
//   part drive.speed 1.15     (optional: fitted parts' factors on the bike file's values)
//   step 0.02
//   150 throttle
//   40 throttle+back
//   25 none
//   check 50 0d1e2f3a4b5c6d7e
//
// `version` is a hash of the level it was ridden on (what of its file a ride depends on) and each `check` the hash of the bike's
// state after that many steps (one a second), so a playback that goes another way says where.
// Files of version 1 have neither and still play.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSystem.h"
#include "records/RideInputScript.h"

namespace records {

// What a replay file may hold (assets/replays/README.md): a few bytes must not buy hours of
// riding or gigabytes of memory.
inline constexpr std::size_t kMaxReplayBytes = 1 << 20;  // 1 MiB
inline constexpr float kMinReplayStep = 0.005f;          // seconds per step
inline constexpr float kMaxReplayStep = 0.05f;
inline constexpr std::size_t kMaxReplayParts = 32;

struct ReplayRun {
    InputSegment controls;  // its seconds are unused
    int steps = 0;
};

// The bike's state hash after `step` steps of the ride.
struct ReplayCheck {
    int step = 0;
    std::uint64_t hash = 0;
};

struct Replay {
    std::string level;
    std::string levelVersion;  // levelVersionOf(level) when it was ridden; empty in old files
    std::string bike = "trial";
    // Fitted parts: factors on values of the bike file, in the order they are applied.
    std::vector<std::pair<std::string, float>> parts;
    float step = 0.02f;
    std::vector<ReplayRun> runs;
    std::vector<ReplayCheck> checks;  // in step order

    int stepCount() const;
    // Adds one step of held controls, merging it into the last run when they are the same.
    void append(const InputSegment& controls);
    // Drops the first step.
    void dropFirstStep();
};

// Throws std::invalid_argument naming `name`, the line and the problem: also for a second level,
// bike or step line, a name that leaves its folder, and a ride longer than kMaxRideSeconds.
Replay parseReplay(const std::string& name, const std::string& text);
std::string formatReplay(const Replay& replay);
Replay loadReplay(const std::string& path);
// Throws std::runtime_error when the file cannot be written.
void saveReplay(const std::string& path, const Replay& replay);

// A ride file's text, one byte past `maxBytes` at most, so its reader can refuse a larger one;
// throws std::invalid_argument when it cannot be opened.
std::string readRideFile(const std::string& path, std::size_t maxBytes);
// Writes aside and renames over `path`; throws std::runtime_error when it cannot.
void saveRideFile(const std::string& path, const std::string& text);

// The version of a level, 16 hex digits: a hash of everything in its file a ride depends on (the
// file without its "idea" and "medals", in one canonical layout, so spacing does not count
// either); empty when the file cannot be read.
std::string levelVersionOf(const std::string& level);
// The same for a level file's text (one that is not JSON hashes as its bytes).
std::string levelVersionOfText(const std::string& levelFileText);

// "throttle+back", "none": the controls' words as the input scripts write them.
std::string controlsName(const InputSegment& controls);

// Feeds a replay one line's controls per fixed step, from the first step after it was added,
// at any frame rate (the replay's step must be the engine's fixed step). It walks the runs as
// they are, so a long replay costs no memory per step.
class ReplayInput : public engine::InputSource {
public:
    explicit ReplayInput(const Replay& replay);
    void poll(engine::InputSystem& input) override;
    void pollFixedStep(engine::InputSystem& input) override;
    void release(engine::InputSystem& input) { held_.release(input); }
    bool finished() const { return run_ >= runs_.size(); }

private:
    void skipEmptyRuns();
    std::vector<ReplayRun> runs_;
    std::size_t run_ = 0;
    int stepInRun_ = 0;  // steps of runs_[run_] already fed
    ScriptedRideInput held_{{}};
};

}  // namespace records
