#include "race/RaceCountdown.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "ride/AIController.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

void RaceCountdown::Begin() {
    begun_ = counting_ = holdPlayer_ = holdOpponent_ = true;
    steps_ = 0;
    goTime_.reset();
    hold();
    show(std::to_string(kFrom).c_str());
}

long long RaceCountdown::stepsFor(float seconds) const {
    return std::llround(static_cast<double>(seconds) / Time::fixedDeltaTime());
}

void RaceCountdown::hold() {
    if (holdPlayer_) {
        Motorcycle_Controller::isControllable = false;
        // What the controls said before GO is forgotten, so nothing carries into the first step.
        if (Motorcycle_Controller* bike = Motorcycle_Controller::instance.get())
            bike->accelerate = bike->brake = bike->left = bike->right = bike->leftORright = false;
    }
    if (holdOpponent_ && AIController::instance) AIController::instance->accelerate = false;
}

void RaceCountdown::Update() { hold(); }

void RaceCountdown::FixedUpdate() {
    if (!counting_) return;
    const long long step = ++steps_;  // this step's number, the first after Begin being 1
    const long long go = stepsFor(kSecondsToGo);
    if (step <= go) {
        hold();
        // Each number shows from the first step of its second.
        const long long second = (step - 1) / stepsFor(kStepSeconds);
        show(std::to_string(kFrom - second).c_str());
        return;
    }
    if (step == go + 1) {
        // Both riders drive in this very step: their FixedUpdate runs after this one.
        show(kGo);
        goTime_ = Time::fixedTime() - Time::fixedDeltaTime();
        holdPlayer_ = holdOpponent_ = false;
        if (!Motorcycle_Controller::crashed) Motorcycle_Controller::isControllable = true;
        if (AIController::instance) AIController::instance->accelerate = true;
    }
    if (step >= go + 1 + stepsFor(kGoShownSeconds)) {
        show("");
        counting_ = false;
    }
}

void RaceCountdown::show(const char* text) {
    if (!display) return;
    if (display->text != text) display->text = text;
    display->gameObject()->setActive(text[0] != '\0');
}
