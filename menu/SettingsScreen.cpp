/*
 * Runs a rebinding as a small state machine around listening_: listenForKey starts the wait,
 * Update passes on the first key pressed, offerKey judges it and stopListening ends the wait. UI
 * navigation is suspended during a wait, so each way out, hiding the screen included, goes through
 * stopListening to give it back. That call also runs the refreshers, which put the controls back
 * to what the profile holds.
 */
#include "menu/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/UiNavigation.h"
#include "menu/MainmenuController.h"

using namespace engine;

namespace {

void suspendNavigation(bool on) {
    if (UiNavigation* nav = Engine::current().findSubsystem<UiNavigation>()) nav->setSuspended(on);
}

std::string lower(const char* text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void SettingsScreen::OnEnable() {
    say("");
    refresh();
}

void SettingsScreen::OnDisable() { stopListening(); }

void SettingsScreen::refresh() {
    for (const auto& r : refreshers)
        if (r) r();
}

void SettingsScreen::say(const std::string& message) {
    if (statusText) statusText->text = message;
}

void SettingsScreen::listenForKey(KeyBindings::Action action, Ref<Text> keyLabel) {
    if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
    // Ends a wait still running for another action, so that its button is refreshed before this
    // one shows the waiting text.
    stopListening();
    listening_ = action;
    listeningLabel_ = keyLabel;
    if (keyLabel) keyLabel->text = kWaiting;
    say(std::string("Press the key for ") + lower(KeyBindings::label(action)) + ", or Esc to keep " +
        keyName(KeyBindings::key(action)));
    skipFrame_ = true;  // the Enter or click that started the wait is not the answer
    suspendNavigation(true);
}

void SettingsScreen::stopListening() {
    // With no wait running this returns before the refresh, so hiding an idle screen costs
    // nothing.
    if (!listening_) return;
    listening_.reset();
    listeningLabel_ = nullptr;
    suspendNavigation(false);
    refresh();
}

void SettingsScreen::offerKey(KeyCode key) {
    if (!listening_) return;
    // Copied out because stopListening empties listening_, while the Esc message below still needs
    // the action.
    const KeyBindings::Action action = *listening_;
    if (key == KeyCode::Escape) {
        stopListening();
        say(std::string(KeyBindings::label(action)) + " stays on " + keyName(KeyBindings::key(action)));
        return;
    }
    const KeyBindings::BindOutcome outcome = KeyBindings::bind(action, key);
    switch (outcome.result) {
        case KeyBindings::BindResult::Bound:
            say(std::string(KeyBindings::label(action)) + " is now " + keyName(key));
            break;
        case KeyBindings::BindResult::NotSaved:
            say(std::string(KeyBindings::label(action)) + " is " + keyName(key) +
                " for now: the profile cannot be saved");
            break;
        case KeyBindings::BindResult::Taken:
            say(keyName(key) + " is already " + KeyBindings::label(outcome.holder) + ": choose another key");
            // Returning here skips stopListening: the wait and the suspended navigation go on, and
            // the next key gets another try.
            return;  // still waiting for a key
        case KeyBindings::BindResult::Reserved:
            say("Esc, Enter, Space, Tab, Backspace, the arrows and F11 are the game's own: choose another key");
            return;
    }
    // Reached after Bound and NotSaved alike. It must follow bind, since its refresh would
    // otherwise show the old key.
    stopListening();
}

void SettingsScreen::resetKeys() {
    if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
    stopListening();
    say(KeyBindings::resetAll() ? "Every key is back to its default" : "Keys reset for now: the profile cannot be saved");
    // The refresh inside stopListening came before the reset, and did not run at all without a
    // wait, so the controls are read again here.
    refresh();
}

void SettingsScreen::Update() {
    if (!listening_) return;
    if (skipFrame_) {
        skipFrame_ = false;
        return;
    }
    const KeyCode key = Input::system().firstKeyDown();
    if (key != KeyCode::None) offerKey(key);
}
