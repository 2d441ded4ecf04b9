#pragma once
// RideRecords: what a ride leaves behind. When the player's bike finishes an environment level
// the run counts into the level's records (best time, most flips, medal; profile/LevelRecords),
// and with a rides folder the run is saved as the level's last run and, when it is the fastest
// yet, as its best run with the ghost of it. A crash, or leaving the race, saves the last run.
// Rides are saved as replays (ReplayFile.h), written aside and renamed over the old file.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "profile/LevelRecords.h"

namespace records {

// The bike a race is ridden on, as a replay names it: its file and the fitted parts' factors.
struct RideBike {
    std::string name;
    std::vector<std::pair<std::string, float>> parts;
};

class RideRecords : public engine::Component {
public:
    static engine::Ref<RideRecords> instance;
    // Where rides are saved: the data folder's rides/, set by the game at start-up; empty keeps
    // them in memory only (tests and tools that chose no folder write nothing).
    static std::filesystem::path folder;

    // ---- scene-set ----
    std::string level;  // "desert/3"; empty for a versus race or a test track (no records)
    std::int32_t stage = -1, levelIndex = -1;
    MedalTimes medals;
    std::optional<RideBike> bike;  // unknown: the run cannot be played back, so it is not saved
    bool counts = true;            // false while a saved run is watched

    enum class End { Riding, Finished, Crashed };
    End end() const { return end_; }
    // Seconds ridden: the clock stops at the finish or the crash.
    float rideSeconds() const;
    // Seconds on the ride's clock at the fixed time `at` (a finish, a crash, a versus GO), to the step.
    static float secondsAt(double at);
    // Flips, front and back, in this ride so far (until its end).
    std::int32_t flips() const;
    // The records of the level before this ride (the time to beat).
    const LevelRecords::Record& before() const { return before_; }
    // What the finish did to the records; set once the bike crossed the line in a counted race.
    const std::optional<LevelRecords::Finish>& finish() const { return finish_; }
    // The finish was saved as the level's best run (and its ghost).
    bool savedBest() const { return savedBest_; }

    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
    void OnSceneUnloading() override;

    // The level's files in `folder`: "desert/3.last.replay", "desert/3.best.replay",
    // "desert/3.best.ghost"; empty without a folder or a level.
    static std::filesystem::path lastRunPath(const std::string& level);
    static std::filesystem::path bestRunPath(const std::string& level);
    static std::filesystem::path bestGhostPath(const std::string& level);

private:
    void finishRide();
    void saveLastRun();
    bool saveBestRun();
    bool canSave() const;

    LevelRecords::Record before_;
    std::int32_t flips0_ = 0, endFlips_ = 0;
    End end_ = End::Riding;
    float endSeconds_ = 0;
    std::optional<LevelRecords::Finish> finish_;
    bool savedBest_ = false;
    bool lastSaved_ = false;
};

}  // namespace records
