/*
 * Shows the key note on the first ride and hides it on later ones, going by a stored flag. Start
 * decides and fills in the text; Update counts real time until Close switches the object off.
 */
#include "race/ControlsHelp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/KeyNames.h"
#include "engine/prefs/Prefs.h"
#include "profile/KeyBindings.h"
#include "profile/ProfileKeys.h"

using namespace engine;

std::string ControlsHelp::keysLine() {
    using KeyBindings::Action;
    const auto name = [](Action a) { return keyName(KeyBindings::key(a)); };
    return "KEYS: " + name(Action::Throttle) + " gas   " + name(Action::Brake) + " brake   " +
           name(Action::LeanBack) + " / " + name(Action::LeanForward) + " lean   (or the arrows)\n" +
           name(Action::Restart) + " restart after a crash   " + name(Action::Pause) + " or Esc pause";
}

void ControlsHelp::Start() {
    if (Prefs::getInt(ProfileKeys::ControlsHelpShown) != 0) {
        gameObject()->setActive(false);
        return;
    }
    // Stored as soon as the note appears, not when it closes, so quitting during those seconds
    // still counts as having seen it.
    Prefs::setInt(ProfileKeys::ControlsHelpShown, 1);
    if (keysText) keysText->text = keysLine();
}

void ControlsHelp::Update() {
    shownFor_ += Time::unscaledDeltaTime();
    if (shownFor_ >= kShowSeconds) Close();
}

void ControlsHelp::Close() { gameObject()->setActive(false); }
