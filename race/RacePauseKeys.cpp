/*
 * Each frame this turns a loss of window focus or a key press into pausing or resuming the race.
 * Both ways of opening the panel ask canPause first, while resuming skips it, since an open pause
 * panel already makes it false.
 */
#include "race/RacePauseKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "profile/GameSettings.h"
#include "profile/KeyBindings.h"
#include "race/GameController1.h"
#include "services/DialogBox.h"

using namespace engine;

namespace {
bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

bool RacePauseKeys::canPause() const {
    const GameController1* r = race.get();
    // Update uses pauseScreen unchecked once this has passed, so a missing panel must answer false
    // here.
    if (!r || !r->pauseScreen || shown(r->pauseScreen)) return false;
    for (const Ref<GameObject>* panel : {&r->levelComplete, &r->levelFail, &r->resetPanel, &r->youWin, &r->youLose,
                                         &r->worldRank, &r->unlockPopup, &r->loading, &r->noCash, &r->DoubleRewardPopUp})
        if (shown(*panel)) return false;
    return true;
}

void RacePauseKeys::Update() {
    GameController1* r = race.get();
    if (!r) return;
    const bool focused = Input::system().focused();
    // wasFocused_ limits this to the frame on which focus goes; a player who resumes while still
    // unfocused is not paused again.
    if (wasFocused_ && !focused && GameSettings::pauseOnFocusLoss() && canPause()) {
        Time::setTimeScale(0);
        r->pauseScreen->setActive(true);
    }
    wasFocused_ = focused;

    // The bound key is looked up only on a frame with a key press.
    const KeyCode down = Input::system().firstKeyDown();
    // Escape is tested apart from the bound key, so rebinding Pause leaves it working.
    const bool pressed = down != KeyCode::None && (Input::getKeyDown(KeyCode::Escape) ||
                                                   Input::getKeyDown(KeyBindings::key(KeyBindings::Action::Pause)));
    if (!pressed) return;
    // A pop-up over the race (the bike reset's note) takes Esc itself.
    for (GameObject* o : GameObject::allLoaded(false))
        if (o->getComponent<DialogBox>()) return;
    if (shown(r->pauseScreen)) r->ResumeButton();
    else if (canPause()) r->PauseButton();
}
