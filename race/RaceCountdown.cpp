#include "race/RaceCountdown.h"

#include <string>

#include "engine/core/Time.h"
#include "ride/AIController.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

namespace {

void holdPlayer() {
    Motorcycle_Controller::isControllable = false;
    // What the controls said before GO is forgotten, so nothing carries into the first step.
    if (Motorcycle_Controller* bike = Motorcycle_Controller::instance.get())
        bike->accelerate = bike->brake = bike->left = bike->right = bike->leftORright = false;
}

}  // namespace

void RaceCountdown::Begin() {
    holdPlayer_ = holdOpponent_ = true;
    Update();
    startSequence("Count", Count());
}

void RaceCountdown::Update() {
    if (holdPlayer_) holdPlayer();
    if (holdOpponent_ && AIController::instance) AIController::instance->accelerate = false;
}

void RaceCountdown::show(const char* text) {
    if (!display) return;
    display->text = text;
    display->gameObject()->setActive(text[0] != '\0');
}

Sequence RaceCountdown::Count() {
    // Each number is due at a fixed time from the start, so frame lengths never add up.
    const double begun = Time::time();
    for (int n = kFrom; n > 0; --n) {
        show(std::to_string(n).c_str());
        const double due = begun + (kFrom - n + 1) * kStepSeconds - 1e-4;
        co_await until([due] { return Time::time() >= due; });
    }
    show(kGo);
    holdPlayer_ = false;
    if (!Motorcycle_Controller::crashed) Motorcycle_Controller::isControllable = true;
    // The player's controls are read in this frame's update and drive from the next physics
    // step on; the opponent's throttle opens for that same step.
    co_await nextFrame();
    holdOpponent_ = false;
    if (AIController::instance) AIController::instance->accelerate = true;
    co_await wait(kGoShownSeconds);
    show("");
}
