// The settings beside the sound switches: each is kept in the profile, read back as the player
// left it (defaults when missing, brought into range when a hand-edited value is not), and
// reaches the running game when it changes.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "profile/GameSettings.h"
#include "profile/ProfileKeys.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Prefs;

struct NumberCase {
    std::string_view key;
    int missing;
    std::function<int()> get;
    std::function<bool(int)> set;
    int most;
};

const NumberCase kNumbers[] = {
    {ProfileKeys::MusicVolume, 100, GameSettings::musicVolume, GameSettings::setMusicVolume, 100},
    {ProfileKeys::EffectsVolume, 100, GameSettings::effectsVolume, GameSettings::setEffectsVolume, 100},
    {ProfileKeys::StickDeadzone, 25, GameSettings::stickDeadzone, GameSettings::setStickDeadzone, 95},
};

TEST(ProfileGameSettings, NumbersStartAtTheirDefaultsAndStayInRange) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(c.get(), c.missing) << "a new player's value";
        EXPECT_TRUE(c.set(40));
        EXPECT_EQ(Prefs::getInt(c.key), 40);
        EXPECT_EQ(c.get(), 40);
        c.set(c.most + 50);
        EXPECT_EQ(Prefs::getInt(c.key), c.most) << "a value above the range is stored as the top";
        c.set(-5);
        EXPECT_EQ(c.get(), 0);
        Prefs::setInt(c.key, 5000);  // a hand-edited profile
        EXPECT_EQ(c.get(), c.most);
    }
}

struct SwitchCase {
    std::string_view key;
    bool missing;
    std::function<bool()> get;
    std::function<bool(bool)> set;
};

const SwitchCase kSwitches[] = {
    {ProfileKeys::Fullscreen, false, GameSettings::fullscreen, GameSettings::setFullscreen},
    {ProfileKeys::Vsync, true, GameSettings::vsync, GameSettings::setVsync},
    {ProfileKeys::PauseOnFocusLoss, true, GameSettings::pauseOnFocusLoss, GameSettings::setPauseOnFocusLoss},
};

TEST(ProfileGameSettings, SwitchesStartAtTheirDefaultsAndKeepTheirLastState) {
    TempDir dir;
    {
        engine::Prefs::Scope profile(engine::PrefStore::open(dir / "profile.db"));
        for (const SwitchCase& c : kSwitches) {
            EXPECT_EQ(c.get(), c.missing) << c.key;
            EXPECT_TRUE(c.set(!c.missing));
            EXPECT_EQ(Prefs::getInt(c.key), c.missing ? 0 : 1) << c.key;
        }
    }
    // The next start of the game reads what the player left.
    engine::Prefs::Scope profile(engine::PrefStore::open(dir / "profile.db"));
    for (const SwitchCase& c : kSwitches) EXPECT_EQ(c.get(), !c.missing) << c.key;
}

TEST(ProfileGameSettings, VolumesAndTheDeadZoneReachTheGameAtOnce) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    auto& audio = engine.subsystem<engine::AudioSystem>();
    auto& input = engine.subsystem<engine::InputSystem>();
    GameSettings::setMusicVolume(30);
    GameSettings::setEffectsVolume(70);
    EXPECT_FLOAT_EQ(audio.groupVolume(engine::AudioGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(audio.groupVolume(engine::AudioGroup::Effects), 0.7f);

    // A stick half way over throttles with the default dead zone, not with a wider one.
    input.setStickAxis("Vertical", 0.5f);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1.0f);
    GameSettings::setStickDeadzone(60);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 0.0f) << "inside a 60% dead zone the stick counts as centred";

    // A fresh engine (the next launch) gets the stored values from apply().
    engine::Engine next;
    EXPECT_FLOAT_EQ(next.subsystem<engine::AudioSystem>().groupVolume(engine::AudioGroup::Music), 1.0f);
    GameSettings::apply();
    EXPECT_FLOAT_EQ(next.subsystem<engine::AudioSystem>().groupVolume(engine::AudioGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(next.subsystem<engine::InputSystem>().stickDeadzone(), 0.6f);
}

TEST(ProfileGameSettings, TheWindowHookGetsBothDisplaySwitches) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    GameSettings::Display seen{};
    int calls = 0;
    GameSettings::setDisplayHook([&](GameSettings::Display d) {
        seen = d;
        ++calls;
    });
    GameSettings::setFullscreen(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.fullscreen);
    EXPECT_TRUE(seen.vsync);
    GameSettings::setVsync(false);
    EXPECT_TRUE(seen.fullscreen);
    EXPECT_FALSE(seen.vsync);
    GameSettings::setDisplayHook(nullptr);
    EXPECT_TRUE(GameSettings::setFullscreen(false)) << "without a window the choice is still stored";
    EXPECT_EQ(calls, 2);
}

}  // namespace
