/*
 * Appends one input segment per LateUpdate. Without a controllable bike it appends a default
 * segment, so those frames keep their place in the recording.
 */
#include "scenes/RideRecorder.h"

#include "ride/Motorcycle_Controller.h"

namespace scenes {

engine::Ref<RideRecorder> RideRecorder::instance;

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

}  // namespace scenes
