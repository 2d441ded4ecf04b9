/*
 * Builds the rows of the settings menu and ties them to the stored settings. A switch or stepper
 * is made from a getter and a setter, and keeps no copy of the value: its show closure reads the
 * getter and redraws the widget. A click calls the setter and then show, and show also goes into
 * SettingsScreen::refreshers, so the SettingsScreen component has to exist before the rows. The
 * music switch differs: it is two buttons, handed to the menu controller.
 */
#include "scenes/builders/SettingScreen.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyNames.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/InputField.h"
#include "menu/MainmenuController.h"
#include "menu/SettingsScreen.h"
#include "profile/GameSettings.h"
#include "profile/GhostSetting.h"
#include "profile/KeyBindings.h"
#include "profile/PictureQualitySetting.h"
#include "profile/ProfileKeys.h"
#include "profile/SoundSetting.h"
#include "scenes/builders/MenuWidgets.h"

using namespace engine;
using namespace scenes::menuui;

namespace scenes {
namespace {

// Layout, in canvas units from the screen's centre: eight rows in two columns.
constexpr float kTopRow = 290;
constexpr float kRowPitch = 75;
constexpr float kRowHeight = 62;
constexpr int kRowText = 30;
constexpr float kLeftLabelX = -700, kLeftLabelWidth = 380;  // right-aligned, ends at -510
constexpr float kSwitchX = -370, kSwitchWidth = 220;
// These are centres, and the three widgets touch: minus spans -230 to -160, the value -160 to -50,
// plus -50 to 20. The switch ends at -260, 30 units to the left.
constexpr float kMinusX = -195, kValueX = -105, kPlusX = -15, kStepWidth = 70, kValueWidth = 110;
constexpr float kRightLabelX = 330, kRightLabelWidth = 360;  // right-aligned, ends at 510
constexpr float kKeyX = 650, kKeyWidth = 240;
constexpr int kVolumeStep = 10;
constexpr int kDeadzoneStep = 5;

// Rows count downwards: row 0 lies at 290, row 7 at -235, and row 8, below the last setting, at
// -310.
float rowY(int row) { return kTopRow - kRowPitch * static_cast<float>(row); }

// Gives null for a null button, for one without a "Text" child and for a child without a Text
// component, so callers test the result before writing to it.
Text* buttonLabel(Button* b) {
    Transform* t = b ? b->transform()->find("Text") : nullptr;
    return t ? t->gameObject()->getComponent<Text>() : nullptr;
}

void rowLabel(GameObject* screen, const std::string& name, const std::string& text, float x, float width, int row) {
    label(screen, name, text, kRowText, {x, rowY(row)}, {width, kRowHeight}, kTextDim, TextAnchor::MiddleRight);
}

// A switch that reads and writes one on/off setting; its face says ON or OFF.
void onOffSwitch(GameObject* screen, SettingsScreen* settings, const std::string& name, const std::string& caption,
                 int row, std::function<bool()> get, std::function<void(bool)> set) {
    rowLabel(screen, name + "Label", caption, kLeftLabelX, kLeftLabelWidth, row);
    Button* b = button(screen, name, "OFF", {kSwitchX, rowY(row)}, {kSwitchWidth, kRowHeight}, kNeutral, nullptr, kRowText);
    // show is kept by both the click listener and the refreshers list, so it holds a Ref and does
    // nothing once the button is gone.
    Ref<Button> face = b;
    auto show = [face, get] {
        if (!face) return;
        const bool on = get();
        if (Text* t = buttonLabel(face.get())) t->text = on ? "ON" : "OFF";
        if (auto* img = face->getComponent<Image>()) img->color = on ? kPrimary : kNeutral;
    };
    b->onClick.addListener([get, set, show] {
        if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
        set(!get());
        show();
    });
    // Until a refresher or a click runs show, the face keeps the OFF it was built with, whatever
    // the setting is.
    settings->refreshers.push_back(show);
}

// A value in steps between 0 and `most`, with - and + buttons and the value in per cent.
void stepper(GameObject* screen, SettingsScreen* settings, const std::string& name, int row, int step, int most,
             std::function<int()> get, std::function<void(int)> set) {
    Text* value = label(screen, name, "", kRowText, {kValueX, rowY(row)}, {kValueWidth, kRowHeight}, kTextLight,
                        TextAnchor::MiddleCenter, true);
    Ref<Text> shown = value;
    auto show = [shown, get] {
        if (shown) shown->text = std::to_string(get()) + "%";
    };
    // Shared by both buttons, with direction -1 or 1. The clamp holds the value at the ends: with
    // a step of 10 and a most of 100, 95 goes up to 100 and 5 goes down to 0.
    auto change = [get, set, show, step, most](int direction) {
        if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
        set(std::clamp(get() + direction * step, 0, most));
        show();
    };
    button(screen, name + "Down", "-", {kMinusX, rowY(row)}, {kStepWidth, kRowHeight}, kSecondary,
           [change] { change(-1); }, kRowText + 10);
    button(screen, name + "Up", "+", {kPlusX, rowY(row)}, {kStepWidth, kRowHeight}, kSecondary,
           [change] { change(1); }, kRowText + 10);
    settings->refreshers.push_back(show);
}

// The switch's faces get no refresher here, since the menu controller is given both buttons; the
// volume stepper beside them adds its own.
void musicRow(GameObject* screen, MainmenuController& menu, SettingsScreen* settings) {
    MainmenuController* m = &menu;
    rowLabel(screen, "MusicLabel", "MUSIC", kLeftLabelX, kLeftLabelWidth, 0);
    // The menu controller owns the music switch's two faces.
    Button* on = button(screen, "MusicOn", "ON", {kSwitchX, rowY(0)}, {kSwitchWidth, kRowHeight}, kPrimary,
                        [m] { m->SoundOff(); }, kRowText);
    // A face tells the present state, not the action: pressing ON calls SoundOff and pressing OFF
    // calls SoundOn.
    Button* off = button(screen, "MusicOff", "OFF", {kSwitchX, rowY(0)}, {kSwitchWidth, kRowHeight}, kNeutral,
                         [m] { m->SoundOn(); }, kRowText);
    // Both faces cover the same spot, so one has to start hidden.
    off->gameObject()->setActive(false);
    menu.onButton = on->gameObject();
    menu.offButton = off->gameObject();
    stepper(screen, settings, "MusicVolume", 0, kVolumeStep, GameSettings::kMaxVolume, GameSettings::musicVolume,
            [](int v) { GameSettings::setMusicVolume(v); });
}

void pictureRow(GameObject* screen, SettingsScreen* settings, int row) {
    rowLabel(screen, "PictureLabel", "PICTURE", kLeftLabelX, kLeftLabelWidth, row);
    // Shifted by 90 and widened by 180, the button keeps the switches' left edge at -480 and
    // reaches to -80, into the space where other rows have a stepper.
    Button* b = button(screen, "PictureQuality", "AUTO", {kSwitchX + 90, rowY(row)}, {kSwitchWidth + 180, kRowHeight},
                       kSecondary, nullptr, kRowText);
    Ref<Button> face = b;
    auto show = [face] {
        if (!face) return;
        std::string name = pictureQualityName(PictureQualitySetting::get());
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (Text* t = buttonLabel(face.get())) t->text = name;
    };
    // Auto, low, medium, high, and round again.
    b->onClick.addListener([show] {
        if (MainmenuController::Instance) MainmenuController::Instance->ClickSound();
        // Steps through the values 0 to 3: 2 becomes 3, and 3 becomes 4 % 4 = 0. A fifth quality
        // would need a larger modulus here.
        const int next = (static_cast<int>(PictureQualitySetting::get()) + 1) % 4;
        PictureQualitySetting::set(pictureQualityFromInt(next));
        show();
    });
    settings->refreshers.push_back(show);
}

// Rows follow the order of KeyBindings::kActions, so a new action there gets a row here. After the
// loop, row equals the number of actions, which puts the reset button right below the last key.
// The status text stands at row 8, so with eight actions the button would land on it.
void keyRows(GameObject* screen, SettingsScreen* settings) {
    int row = 0;
    for (KeyBindings::Action action : KeyBindings::kActions) {
        const std::string name = std::string("Key") + std::to_string(row);
        rowLabel(screen, name + "Label", KeyBindings::label(action), kRightLabelX, kRightLabelWidth, row);
        Button* b = button(screen, "", "KEY", {kKeyX, rowY(row)}, {kKeyWidth, kRowHeight}, kSecondary, nullptr, kRowText);
        b->gameObject()->setName(std::string(profileKey(action)));  // "KeyThrottle", ...
        Ref<Text> face = buttonLabel(b);
        b->onClick.addListener([settings, action, face] { settings->listenForKey(action, face); });
        settings->refreshers.push_back([face, action] {
            if (!face) return;
            // KeyCode::None means the action has no arrow key, and then the bound key stands alone
            // without the slash.
            const KeyCode arrow = KeyBindings::arrowKey(action);
            face->text = keyName(KeyBindings::key(action)) + (arrow == KeyCode::None ? "" : " / " + keyName(arrow));
        });
        ++row;
    }
    button(screen, "ResetKeys", "DEFAULT KEYS", {kKeyX - 120, rowY(row)}, {kKeyWidth + 240, kRowHeight}, kNeutral,
           [settings] { settings->resetKeys(); }, kRowText);
}

}  // namespace

void buildSettingScreen(GameObject* screen, MainmenuController& menu) {
    // The click handlers keep this pointer, so the menu controller must outlive the screen's
    // buttons.
    MainmenuController* m = &menu;
    heading(screen, "SETTINGS", 390);
    auto* settings = screen->addComponent<SettingsScreen>();

    musicRow(screen, menu, settings);
    onOffSwitch(screen, settings, "Effects", "EFFECTS", 1, SoundSetting::soundOn,
                [](bool on) { SoundSetting::setSoundOn(on); });
    stepper(screen, settings, "EffectsVolume", 1, kVolumeStep, GameSettings::kMaxVolume, GameSettings::effectsVolume,
            [](int v) { GameSettings::setEffectsVolume(v); });
    pictureRow(screen, settings, 2);
    onOffSwitch(screen, settings, "Fullscreen", "FULLSCREEN", 3, GameSettings::fullscreen,
                [](bool on) { GameSettings::setFullscreen(on); });
    onOffSwitch(screen, settings, "Vsync", "VSYNC", 4, GameSettings::vsync, [](bool on) { GameSettings::setVsync(on); });
    // The stepper draws no caption. On rows 0 and 1 the switch beside it brings one; this row has
    // no switch.
    rowLabel(screen, "DeadzoneLabel", "STICK DEAD ZONE", kLeftLabelX, kLeftLabelWidth, 5);
    stepper(screen, settings, "Deadzone", 5, kDeadzoneStep, GameSettings::kMaxDeadzone, GameSettings::stickDeadzone,
            [](int v) { GameSettings::setStickDeadzone(v); });
    onOffSwitch(screen, settings, "PauseInBackground", "PAUSE IN BACKGROUND", 6, GameSettings::pauseOnFocusLoss,
                [](bool on) { GameSettings::setPauseOnFocusLoss(on); });
    onOffSwitch(screen, settings, "Ghost", "GHOST", 7, GhostSetting::ghostOn, [](bool on) { GhostSetting::setGhostOn(on); });

    keyRows(screen, settings);
    settings->statusText = label(screen, "KeyStatus", "", kSmallText, {450, rowY(8) + 5}, {1000, 50}, kTextDim);

    // The panel opens with the current name in the field, so DONE without typing keeps it.
    button(screen, "ChangeName", "CHANGE NAME", {180, -395}, {420, 80}, kSecondary, [m] {
        // Looked up at the click, not while building, so the name panel may be made later than
        // this screen. If the panel or its field is not found, no text is set and ShowNamePanel is
        // still called.
        Transform* field = m->namePanel ? m->namePanel->transform()->find("Box/NameField") : nullptr;
        if (auto* input = field ? field->gameObject()->getComponent<InputField>() : nullptr)
            input->setText(Prefs::getString(ProfileKeys::Name));
        m->ShowNamePanel();
    }, kRowText);
    button(screen, "Restore", "RESTORE PURCHASES", {650, -395}, {460, 80}, kSecondary, [m] { m->OnRestorePurchase(); },
           kRowText);
    backButton(screen, [m] { m->OpenMainmenuScreen(); });
}

}  // namespace scenes
