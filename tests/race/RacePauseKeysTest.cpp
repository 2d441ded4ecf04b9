// Pausing a ride from the keyboard and the pad, pausing in the background, the first ride's
// controls note and the race-screen texts that must not show through panels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/AxisTouchButton.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "profile/GameSettings.h"
#include "profile/KeyBindings.h"
#include "race/ControlsHelp.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

// Adds key presses and two state checks to the race fixture. The checks are not opposites: a panel
// shown while time runs, or stopped time without a panel, is neither paused nor riding.
class RacePauseKeys : public RaceFixture {
protected:
    // One frame with the key down and one after its release, so the next call with the same key
    // counts as a new press. The frames run even at time scale 0, which is what lets a key end a
    // pause.
    void press(KeyCode key) {
        Input::system().keyDown(key);
        run(kFrame);
        Input::system().keyUp(key);
        run(kFrame);
    }
    bool paused(GameController1* race) { return race->pauseScreen->activeSelf() && Time::timeScale() == 0; }
    bool riding(GameController1* race) { return !race->pauseScreen->activeSelf() && Time::timeScale() == 1; }
};

TEST_F(RacePauseKeys, EscAndTheBoundPauseKeyPauseAndResume) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    // Both keys work without any binding being set first: Escape is fixed and P is the default.
    // Each pass ends riding, which the next one requires.
    for (KeyCode key : {KeyCode::Escape, KeyCode::P}) {
        SCOPED_TRACE(keyName(key));
        ASSERT_TRUE(riding(race));
        press(key);
        EXPECT_TRUE(paused(race)) << "the key opens the pause panel and stops time";
        press(key);
        EXPECT_TRUE(riding(race)) << "the same key resumes";
    }
    // The result is asserted because the steps below mean nothing if the binding was refused.
    ASSERT_EQ(KeyBindings::bind(KeyBindings::Action::Pause, KeyCode::K).result, KeyBindings::BindResult::Bound);
    press(KeyCode::P);
    EXPECT_TRUE(riding(race)) << "P is an ordinary key once pause is on K";
    press(KeyCode::K);
    EXPECT_TRUE(paused(race));
    press(KeyCode::Escape);
    EXPECT_TRUE(riding(race)) << "Esc always resumes";
}

TEST_F(RacePauseKeys, NoPausePanelOverAnEndOfRidePanel) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    race->levelFail->setActive(true);
    press(KeyCode::Escape);
    EXPECT_FALSE(race->pauseScreen->activeSelf()) << "the failed panel is up: Esc does not stack a pause on it";
}

TEST_F(RacePauseKeys, LosingTheWindowPausesTheRideWhenThePlayerWantsIt) {
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "pause in the background on" : "off");
        // Stored before the race starts and changed for the second pass, where the same loss of
        // focus must leave the ride running.
        GameSettings::setPauseOnFocusLoss(wanted);
        GameController1* race = startEnvironmentRace(0, 0);
        ASSERT_NE(race, nullptr);
        Input::system().setFocus(false);
        run(kFrame * 2);
        EXPECT_EQ(paused(race), wanted);
        Input::system().setFocus(true);
        run(kFrame * 2);
        EXPECT_EQ(paused(race), wanted) << "coming back leaves the ride paused until the player resumes";
        if (wanted) {
            // Also restores the time scale, so the second pass does not begin with stopped time.
            press(KeyCode::Escape);
            EXPECT_TRUE(riding(race));
        }
    }
}

TEST_F(RacePauseKeys, TheCrashLineHidesUnderTheFailedPanel) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    // The text is set by hand, so no crash is needed. Its visibility follows in a frame update,
    // hence a run after every change.
    race->crashtxt->text = "PRESS 'R' TO RESTART";
    run(kFrame);
    // activeInHierarchy also covers a hidden parent, so the check holds whichever object is
    // switched off.
    EXPECT_TRUE(race->crashtxt->gameObject()->activeInHierarchy());
    race->levelFail->setActive(true);
    run(kFrame);
    EXPECT_FALSE(race->crashtxt->gameObject()->activeInHierarchy()) << "the line would show through the dimming";
    race->levelFail->setActive(false);
    run(kFrame);
    EXPECT_TRUE(race->crashtxt->gameObject()->activeInHierarchy());
}

TEST_F(RacePauseKeys, TheFirstRideShowsTheControlsOnce) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    GameObject* help = GameObject::find("controls help");
    ASSERT_NE(help, nullptr) << "the note shows on the first ride";
    auto* note = help->getComponent<ControlsHelp>();
    ASSERT_TRUE(note && note->keysText);
    EXPECT_NE(note->keysText->text.find("W gas"), std::string::npos) << note->keysText->text;
    run(kFrame);
    EXPECT_TRUE(help->activeSelf()) << "it stays a while";
    // Half a second beyond the note's own display time, so the check does not fall on the very
    // frame it disappears.
    engine_.runSeconds(ControlsHelp::kShowSeconds + 0.5f, kFrame);
    EXPECT_FALSE(help->activeSelf()) << "and goes by itself";

    // Same profile as the first ride, which is where the note having been shown is remembered; a
    // fresh profile would bring it back.
    startEnvironmentRace(0, 0);
    EXPECT_EQ(GameObject::find("controls help"), nullptr) << "the second ride goes without it";
}

TEST_F(RacePauseKeys, AnOnScreenControlLightsWhileItsKeyIsHeld) {
    startEnvironmentRace(0, 0);
    GameObject* gas = GameObject::find("throttle");
    ASSERT_NE(gas, nullptr);
    auto* control = gas->getComponent<AxisTouchButton>();
    ASSERT_TRUE(control && control->highlight);
    // The key stays down across the checks, since the control is lit only while it is held. The
    // lit state shows as the highlight's alpha, which has to go back to its normal value on
    // release.
    Input::system().keyDown(KeyCode::UpArrow);
    run(kFrame);
    EXPECT_TRUE(control->lit());
    EXPECT_EQ(control->highlight->color.a, control->litColor.a);
    Input::system().keyUp(KeyCode::UpArrow);
    run(kFrame);
    EXPECT_FALSE(control->lit());
    EXPECT_EQ(control->highlight->color.a, control->normalColor.a);
}

}  // namespace
