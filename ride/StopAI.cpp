/*
 * Brings the opponent to a halt on contact, then settles the result from the finish line's player
 * flag. An opponent win starts a timed sequence: the lose sound at once, the controls hidden after
 * 1 s and the lose panel shown at 2.5 s.
 */
#include "ride/StopAI.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "race/GameController1.h"
#include "race/LevelComplete.h"
#include "ride/AIController.h"

using namespace engine;

Ref<StopAI> StopAI::instance;
static const engine::ClassSlot instanceSlot("StopAI::instance", StopAI::instance);

void StopAI::onEnter(Collider*) {
    AIController* ai = AIController::instance.get();
    if (ai) {
        ai->speed = 0;
        if (ai->body) ai->body->setDrag(kStopDrag);
        ai->accelerate = false;
        ai->brake = true;
    }
    Debug::log("AI Reached");
    LevelComplete* finish = LevelComplete::instance.get();
    // The player wins only if a LevelComplete exists and its flag is already set; with no
    // LevelComplete the opponent wins.
    if (finish && finish->player) {
        stop = false;
        Debug::log("Player Win");
    } else {
        stop = true;
        if (finish) finish->player = false;
        Debug::log("AI Win");
    }
    if (stop && !(finish && finish->player)) startSequence("WaitForLose", WaitForLose());
}

Sequence StopAI::WaitForLose() {
    GameController1* race = GameController1::instance.get();
    if (race && race->gameLose) race->gameLose->play();
    co_await wait(kHideControlsAfter);
    // Looked up again after each wait, because the instance may have changed or gone in the
    // meantime.
    race = GameController1::instance.get();
    if (race && race->controlPanel) race->controlPanel->setActive(false);
    co_await wait(kLosePanelAfter);
    race = GameController1::instance.get();
    if (race && race->youLose) race->youLose->setActive(true);
}
