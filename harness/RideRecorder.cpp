#include "harness/RideRecorder.h"

#include "engine/core/ClassState.h"
#include "ride/Motorcycle_Controller.h"

namespace harness {

engine::Ref<RideRecorder> RideRecorder::instance;
static const engine::ClassSlot instanceSlot("RideRecorder::instance", RideRecorder::instance);

void RideRecorder::FixedUpdate() {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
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
}

}  // namespace harness
