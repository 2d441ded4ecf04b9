#pragma once
// RideRecorder: records the ride as it is ridden, from the first fixed step of the player's bike:
// the controls the bike is given at every step (a replay), the bike's state hash once a second
// (the replay's checks) and the poses of its bodies ten times a second (its ghost). It rides on
// the race controller in every race, headless or in a window, at any frame rate.
#include "engine/core/Component.h"
#include "records/GhostTrack.h"
#include "records/ReplayFile.h"

class Motorcycle_Controller;

namespace records {

class RideRecorder : public engine::Component {
public:
    static engine::Ref<RideRecorder> instance;
    // Controls and checks; whoever saves it names the level, its version, the bike and the step.
    Replay recording;
    GhostTrack ghost;  // samples and the number of bodies; named like `recording`

    void Awake() override { instance = this; }
    void FixedUpdate() override;
    void LateUpdate() override;

    bool started() const { return started_; }
    // Fixed steps ridden so far.
    long long steps() const { return steps_; }
    // The fixed time just before the ride's first step (the clock the finish and crash times
    // are read on).
    double startTime() const { return startTime_; }
    // The bike was replaced during the ride (a reset at a checkpoint): no replay or ghost can
    // show this ride from its start.
    bool bikeReplaced() const { return bikeReplaced_; }
    // Takes the ghost's sample of this step if one is due: the race sees a finish before this
    // component's LateUpdate, and a best run saved then still ends where the bike finished.
    void sampleDue();

private:
    void sampleGhost();

    engine::Ref<Motorcycle_Controller> bike_;
    bool started_ = false;
    bool bikeReplaced_ = false;
    long long steps_ = 0;
    double startTime_ = 0;
    long long nextSample_ = 0;
    long long nextCheck_ = 0;
};

}  // namespace records
