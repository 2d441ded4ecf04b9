#include "records/RideRecorder.h"

#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "records/BikeState.h"
#include "ride/Motorcycle_Controller.h"

namespace records {

engine::Ref<RideRecorder> RideRecorder::instance;
static const engine::ClassSlot instanceSlot("RideRecorder::instance", RideRecorder::instance);

namespace {
// A state check a second at the game's 0.02 s step, as the replays carry them.
constexpr long long kCheckSteps = 50;
}  // namespace

void RideRecorder::FixedUpdate() {
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!started_) {
        // The ride starts with the first step the player's bike takes.
        if (!bike) return;
        started_ = true;
        bike_ = bike;
        startTime_ = engine::Time::fixedTime() - engine::Time::fixedDeltaTime();
        ghost.bodies = static_cast<int>(ghostBodies(bike->gameObject()).size());
        nextCheck_ = kCheckSteps;
        sampleGhost();  // where the bike stands before it moves
    }
    if (bike != bike_.get()) bikeReplaced_ = true;
    InputSegment held;
    if (bike && Motorcycle_Controller::isControllable) {
        // The input the bike reads for this same step (the step's controls are applied before
        // any component's FixedUpdate, so the order of the two components does not matter).
        const Motorcycle_Controller::Controls c = bike->controlsFromInput();
        held.throttle = c.accelerate;
        held.brake = c.brake;
        held.back = c.left;
        held.forward = c.right;
    }
    recording.append(held);
    ++steps_;
}

// After the frame's steps, the bike stands where the steps left it: a check or a sample due by
// now is of this step (a slow frame that ran past one leaves it out; playback needs none of them).
void RideRecorder::LateUpdate() {
    if (!started_ || bikeReplaced_) return;
    if (steps_ >= nextCheck_) {
        if (steps_ == nextCheck_) recording.checks.push_back({static_cast<int>(steps_), bikeStateHash()});
        nextCheck_ = (steps_ / kCheckSteps + 1) * kCheckSteps;
    }
    sampleDue();
}

void RideRecorder::sampleDue() {
    if (started_ && !bikeReplaced_ && steps_ >= nextSample_) sampleGhost();
}

void RideRecorder::sampleGhost() {
    Motorcycle_Controller* bike = bike_.get();
    if (!bike) return;
    GhostSample s;
    s.step = static_cast<int>(steps_);
    for (const engine::GameObject* body : ghostBodies(bike->gameObject())) s.bodies.push_back(poseOf(*body));
    if (static_cast<int>(s.bodies.size()) != ghost.bodies) return;
    ghost.samples.push_back(std::move(s));
    nextSample_ = (steps_ / kGhostSampleSteps + 1) * kGhostSampleSteps;
}

}  // namespace records
