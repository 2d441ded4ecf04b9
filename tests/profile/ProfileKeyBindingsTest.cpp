// The riding keys: one key per action, kept in the profile, refused when another action or the
// game holds it, and what the bike's axes and the race read.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/prefs/Prefs.h"
#include "profile/KeyBindings.h"
#include "profile/ProfileKeys.h"

namespace {

using engine::KeyCode;
using KeyBindings::Action;
using KeyBindings::BindResult;

class ProfileKeyBindings : public ::testing::Test {
protected:
    engine::Prefs::Scope profile_{engine::PrefStore::openInMemory()};
    engine::Engine engine_;
    engine::InputSystem& input_ = engine_.subsystem<engine::InputSystem>();

    float axisWhileHeld(KeyCode key, const char* axis) {
        input_.keyDown(key);
        engine_.runFrames(1);
        const float value = input_.getAxisRaw(axis);
        input_.keyUp(key);
        engine_.runFrames(1);
        return value;
    }
};

TEST_F(ProfileKeyBindings, ANewPlayerRidesOnWasdBesideTheArrows) {
    const struct {
        Action action;
        KeyCode key;
        KeyCode arrow;
    } cases[] = {{Action::Throttle, KeyCode::W, KeyCode::UpArrow},      {Action::Brake, KeyCode::S, KeyCode::DownArrow},
                 {Action::LeanBack, KeyCode::A, KeyCode::LeftArrow},    {Action::LeanForward, KeyCode::D, KeyCode::RightArrow},
                 {Action::Restart, KeyCode::R, KeyCode::None},          {Action::Checkpoint, KeyCode::C, KeyCode::None},
                 {Action::Pause, KeyCode::P, KeyCode::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeyBindings::key(c.action), c.key) << KeyBindings::label(c.action);
        EXPECT_EQ(KeyBindings::arrowKey(c.action), c.arrow) << KeyBindings::label(c.action);
    }
}

TEST_F(ProfileKeyBindings, BindingRefusesReservedKeysAndKeysAnotherActionHolds) {
    const struct {
        Action action;
        KeyCode key;
        BindResult result;
        Action holder;  // for Taken
    } cases[] = {
        {Action::Throttle, KeyCode::Escape, BindResult::Reserved, Action::Throttle},
        {Action::Throttle, KeyCode::Space, BindResult::Reserved, Action::Throttle},
        {Action::Brake, KeyCode::UpArrow, BindResult::Reserved, Action::Throttle},
        {Action::Pause, KeyCode::F11, BindResult::Reserved, Action::Throttle},
        {Action::Throttle, KeyCode::D, BindResult::Taken, Action::LeanForward},
        {Action::Pause, KeyCode::R, BindResult::Taken, Action::Restart},
        {Action::Throttle, KeyCode::W, BindResult::Bound, Action::Throttle},  // its own key again
        {Action::Throttle, KeyCode::I, BindResult::Bound, Action::Throttle},
        {Action::Brake, KeyCode::W, BindResult::Bound, Action::Brake},  // freed by the line above
        {Action::LeanBack, KeyCode::I, BindResult::Taken, Action::Throttle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KeyBindings::label(c.action)) + " on " + engine::keyName(c.key));
        const KeyBindings::BindOutcome out = KeyBindings::bind(c.action, c.key);
        EXPECT_EQ(out.result, c.result);
        if (c.result == BindResult::Taken) {
            EXPECT_EQ(out.holder, c.holder);
        }
    }
    EXPECT_EQ(KeyBindings::key(Action::Throttle), KeyCode::I);
    EXPECT_EQ(KeyBindings::key(Action::Brake), KeyCode::W);
    EXPECT_EQ(engine::Prefs::getString(ProfileKeys::KeyThrottle), "I");
    EXPECT_EQ(engine::Prefs::getString(ProfileKeys::KeyBrake), "W");
}

TEST_F(ProfileKeyBindings, TheBoundKeysDriveTheBikesAxesAndTheArrowsStillDo) {
    ASSERT_EQ(KeyBindings::bind(Action::Throttle, KeyCode::I).result, BindResult::Bound);
    ASSERT_EQ(KeyBindings::bind(Action::LeanBack, KeyCode::J).result, BindResult::Bound);
    EXPECT_EQ(axisWhileHeld(KeyCode::I, "Vertical"), 1.0f);
    EXPECT_EQ(axisWhileHeld(KeyCode::W, "Vertical"), 0.0f) << "W no longer throttles";
    EXPECT_EQ(axisWhileHeld(KeyCode::UpArrow, "Vertical"), 1.0f);
    EXPECT_EQ(axisWhileHeld(KeyCode::J, "Horizontal"), -1.0f);
    EXPECT_EQ(axisWhileHeld(KeyCode::A, "Horizontal"), 0.0f);

    // The next launch (a fresh engine) gets them from apply().
    engine::Engine next;
    auto& input = next.subsystem<engine::InputSystem>();
    KeyBindings::apply();
    input.keyDown(KeyCode::I);
    next.runFrames(1);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1.0f);
}

TEST_F(ProfileKeyBindings, AHandEditedProfileCannotTakeAReservedKeyAndResetBringsTheDefaultsBack) {
    engine::Prefs::setString(ProfileKeys::KeyPause, "Escape");
    engine::Prefs::setString(ProfileKeys::KeyRestart, "no such key");
    EXPECT_EQ(KeyBindings::key(Action::Pause), KeyCode::P);
    EXPECT_EQ(KeyBindings::key(Action::Restart), KeyCode::R);
    KeyBindings::bind(Action::Throttle, KeyCode::K);
    EXPECT_TRUE(KeyBindings::resetAll());
    for (Action a : KeyBindings::kActions) EXPECT_EQ(KeyBindings::key(a), KeyBindings::defaultKey(a));
    EXPECT_EQ(axisWhileHeld(KeyCode::W, "Vertical"), 1.0f);
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        const std::string name = engine::keyName(key);
        EXPECT_FALSE(name.empty()) << k;
        EXPECT_EQ(engine::keyFromName(name), key) << name;
    }
    EXPECT_EQ(engine::keyName(KeyCode::UpArrow), "Up");
    EXPECT_EQ(engine::keyName(KeyCode::Alpha7), "7");
    EXPECT_EQ(engine::keyName(KeyCode::F12), "F12");
    EXPECT_EQ(engine::keyFromName("w"), KeyCode::None) << "names are spelled exactly";
    EXPECT_EQ(engine::keyFromName(""), KeyCode::None);
}

}  // namespace
