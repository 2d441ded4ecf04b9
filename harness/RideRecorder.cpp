#include "harness/RideRecorder.h"

#include "engine/core/ClassState.h"
#include "ride/Motorcycle_Controller.h"

namespace harness {

engine::Ref<RideRecorder> RideRecorder::instance;
static const engine::ClassSlot instanceSlot("RideRecorder::instance", RideRecorder::instance);

void RideRecorder::LateUpdate() {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    InputSegment held;
    if (bike && Motorcycle_Controller::isControllable) {
        held.throttle = bike->accelerate;
        held.brake = bike->brake;
        held.back = bike->left;
        held.forward = bike->right;
    }
    recording.append(held);
}

}  // namespace harness
