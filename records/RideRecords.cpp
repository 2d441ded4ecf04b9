/*
 * Follows one ride from start to end and writes down its result. Start notes the old record and
 * the flip count, then Update waits for a finish or a crash and freezes time and flips once. A
 * finish updates the level's records and may save a best run before the last run is saved; a crash
 * or an unloading scene saves only the last run. Step counts, start time and recorded data come
 * from RideRecorder, so nothing is timed until it has started.
 */
#include "records/RideRecords.h"

#include <cmath>
#include <system_error>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "profile/Stage.h"
#include "race/GameController1.h"
#include "records/GhostTrack.h"
#include "records/ReplayFile.h"
#include "records/RideEnd.h"
#include "records/RideRecorder.h"
#include "ride/BodyTrigger.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

namespace records {

Ref<RideRecords> RideRecords::instance;
static const ClassSlot instanceSlot("RideRecords::instance", RideRecords::instance);
std::filesystem::path RideRecords::folder;

namespace {

std::int32_t flipsSoFar() { return GameController1::FrontFlips() + GameController1::BackFlips(); }

}  // namespace

// Rounds to whole fixed steps, so a time read slightly off a step still lands on it. With a 0.02 s
// step, a start at 1.0 and an end at 3.505 give 125.25 steps, rounded to 125, or 2.5 seconds.
float RideRecords::secondsAt(double at) {
    const RideRecorder* recorder = RideRecorder::instance.get();
    const double step = Time::fixedDeltaTime();
    if (!recorder || step <= 0) return 0;
    return static_cast<float>(static_cast<double>(std::llround((at - recorder->startTime()) / step)) * step);
}

namespace {

// An empty path means there is nowhere to save; callers test for it instead of writing.
std::filesystem::path levelFile(const std::string& level, const char* suffix) {
    if (RideRecords::folder.empty() || level.empty()) return {};
    return RideRecords::folder / (level + suffix);
}

// A level such as "desert/3" puts its file in a subfolder, so the parent is created as well. A
// folder that already exists is not an error.
bool makeFolderFor(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) Debug::logError("rides cannot be saved in " + file.parent_path().string() + ": " + error.message());
    return !error;
}

}  // namespace

std::filesystem::path RideRecords::lastRunPath(const std::string& level) { return levelFile(level, ".last.replay"); }
std::filesystem::path RideRecords::bestRunPath(const std::string& level) { return levelFile(level, ".best.replay"); }
std::filesystem::path RideRecords::bestGhostPath(const std::string& level) { return levelFile(level, ".best.ghost"); }

void RideRecords::Start() {
    // Read before this ride can change the records, so before() keeps the time to beat even after
    // a new best.
    before_ = LevelRecords::read(stage, levelIndex);
    // The flip counters are compared with this baseline: 5 at the start and 7 now make 2 flips for
    // the ride.
    flips0_ = flipsSoFar();
}

float RideRecords::rideSeconds() const {
    if (end_ != End::Riding) return endSeconds_;
    const RideRecorder* recorder = RideRecorder::instance.get();
    return recorder ? static_cast<float>(static_cast<double>(recorder->steps()) * Time::fixedDeltaTime()) : 0;
}

std::int32_t RideRecords::flips() const { return end_ != End::Riding ? endFlips_ : flipsSoFar() - flips0_; }

void RideRecords::Update() {
    // The first ending stands: a crash after the finish changes neither the result nor the frozen
    // time.
    if (end_ != End::Riding) return;
    const RideRecorder* recorder = RideRecorder::instance.get();
    if (!recorder || !recorder->started()) return;
    // Tested before the crash, so a frame that shows both counts as a finish.
    if (reachedFinish()) {
        // lastEndTime is used only when the rider's flag is set; otherwise the time is the steps
        // ridden so far. rideSeconds must be called while end_ is still Riding, since afterwards
        // it returns endSeconds_ itself.
        endSeconds_ = BodyTrigger::finish ? secondsAt(BodyTrigger::lastEndTime) : rideSeconds();
        endFlips_ = flipsSoFar() - flips0_;
        end_ = End::Finished;
        finishRide();
    } else if (Motorcycle_Controller::crash) {
        endSeconds_ = secondsAt(BodyTrigger::lastEndTime);
        endFlips_ = flipsSoFar() - flips0_;
        end_ = End::Crashed;
        saveLastRun();
    }
}

void RideRecords::finishRide() {
    if (counts && isEnvironment(stage) && !level.empty()) {
        bool saved = true;
        finish_ = LevelRecords::countFinish(stage, levelIndex, endSeconds_, endFlips_, medals, &saved);
        if (!saved) Debug::logError("the records of this finish could not be saved");
        // The fastest run is the one a ghost shows; with none saved yet, this one is the best there is.
        std::error_code error;
        const std::filesystem::path best = bestRunPath(level);
        // A slower finish is still saved when no best replay exists. Without a rides folder the
        // path is empty and the test for a missing file is skipped.
        if (finish_->fasterTime() || (!best.empty() && !std::filesystem::exists(best, error))) savedBest_ = saveBestRun();
    }
    saveLastRun();
}

// A replaced bike rules out saving because the recorded controls could not reproduce the ride from
// its start.
bool RideRecords::canSave() const {
    const RideRecorder* recorder = RideRecorder::instance.get();
    return counts && !folder.empty() && !level.empty() && bike && recorder && recorder->started() &&
           !recorder->bikeReplaced();
}

namespace {

// Works on a copy, leaving the recorder's data unnamed. It dereferences the recorder without a
// check, so call it only after canSave has returned true.
Replay recordingOf(const std::string& level, const RideBike& bike) {
    Replay r = RideRecorder::instance->recording;
    r.level = level;
    r.levelVersion = levelVersionOf(level);
    r.bike = bike.name;
    r.parts = bike.parts;
    r.step = static_cast<float>(Time::fixedDeltaTime());
    return r;
}

}  // namespace

void RideRecords::saveLastRun() {
    if (lastSaved_ || !canSave()) return;
    // Set before writing, so a failed save is not tried again when the scene unloads.
    lastSaved_ = true;
    const std::filesystem::path path = lastRunPath(level);
    if (!makeFolderFor(path)) return;
    try {
        saveReplay(path.string(), recordingOf(level, *bike));
    } catch (const std::exception& e) {
        Debug::logError(std::string("the last run could not be saved: ") + e.what());
    }
}

bool RideRecords::saveBestRun() {
    if (!canSave()) return false;
    const std::filesystem::path replay = bestRunPath(level), ghost = bestGhostPath(level);
    if (!makeFolderFor(replay)) return false;
    // Must run before the ghost is copied, or a sample due at the finishing step would be absent
    // from the saved track.
    RideRecorder::instance->sampleDue();
    GhostTrack track = RideRecorder::instance->ghost;
    track.level = level;
    track.levelVersion = levelVersionOf(level);
    track.step = static_cast<float>(Time::fixedDeltaTime());
    try {
        // The ghost first: a best replay always has the ghost of the same run beside it.
        saveGhost(ghost.string(), track);
        saveReplay(replay.string(), recordingOf(level, *bike));
    } catch (const std::exception& e) {
        Debug::logError(std::string("the best run could not be saved: ") + e.what());
        return false;
    }
    Debug::log("best run of " + level + " saved: " + replay.string());
    return true;
}

void RideRecords::OnSceneUnloading() {
    // A run cut short (a restart, the menu) is the last run too.
    if (end_ == End::Riding) saveLastRun();
}

}  // namespace records
