#pragma once
// RunViewer: watching a saved run. The race scene is built for the run's level and bike and the
// run's controls ride the bike again, step for step, with the player's riding keys held off;
// the watch bar pauses, plays at 0.25x, 0.5x or full speed, starts the run again or leaves.
// A watched run counts for nothing: no records, no reward. A run ridden on an older version of
// the level still plays, and the bar says why it may ride differently.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "records/ReplayFile.h"

namespace records {

class RunViewer : public engine::Component {
public:
    static engine::Ref<RunViewer> instance;
    // The run the next race scene shows instead of a race (taken when that scene is built).
    static std::optional<Replay> pending;

    // The level's best run is saved and can be watched.
    static bool hasBestRun(const std::string& level);
    // Sets the level's best run to be watched in the next race scene; false (and nothing set)
    // when there is none or it cannot be read.
    static bool watchBest(const std::string& level);
    // The bar's note for a run of `level`: why it may not ride as it did, or "".
    static std::string noteFor(const Replay& run);

    // ---- scene-set ----
    engine::Ref<engine::Text> title, note, speedShown;
    Replay run;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    // The watch bar's buttons.
    void Pause();
    void Play();
    void Speed(float scale);
    void Restart();
    void Exit();

    float speed() const { return speed_; }
    bool paused() const { return paused_; }

private:
    void showSpeed();
    class Feed;
    Feed* feed_ = nullptr;
    float speed_ = 1;
    bool paused_ = false;
};

}  // namespace records
