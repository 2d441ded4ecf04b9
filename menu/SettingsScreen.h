#pragma once
// SettingsScreen: the menu's settings screen (screen 3). Every control writes its setting to
// the profile and applies it at once (profile/GameSettings, SoundSetting, PictureQualitySetting,
// KeyBindings); each time the screen is shown its controls are read afresh from the profile,
// so a choice made elsewhere (F11, the race's pause panel) shows as it is.
//
// Rebinding a riding action: its button waits for the next key (the keys and the pad leave the
// rest of the UI alone meanwhile). Esc cancels; a key the game keeps or another action's key is
// refused with the reason in the status line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "profile/KeyBindings.h"

class SettingsScreen : public engine::Component {
public:
    // Scene-set: shows what the last rebinding did.
    engine::Ref<engine::Text> statusText;
    // Scene-set: each puts one control in the state the profile holds.
    std::vector<std::function<void()>> refreshers;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Runs every refresher.
    void refresh();
    // The action's button waits for a key; `keyLabel` shows the wait.
    void listenForKey(KeyBindings::Action action, engine::Ref<engine::Text> keyLabel);
    bool listening() const { return listening_.has_value(); }
    // What a press of `key` does while listening (also for tests): binds or refuses, says why.
    void offerKey(engine::KeyCode key);
    void resetKeys();

    static constexpr const char* kWaiting = "PRESS A KEY";

private:
    void stopListening();
    void say(const std::string& message);

    std::optional<KeyBindings::Action> listening_;
    engine::Ref<engine::Text> listeningLabel_;
    bool skipFrame_ = false;
};
