// The music and sound switches survive a restart of the real game: a choice made in the menu's
// settings or in the race's pause panel is what the next launch shows and plays.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameScript.h"
#include "tests/support/RunFlipside.h"

namespace {

std::string profileOf(const TempDir& dir) { return runFlipside("profile list --data-dir " + dir.str()).out; }

// Everything from the first menu of a returning player to the race's pause panel.
const std::string kToPausedRace = "wait 0.1\nclick PLAY\nclick Desert\nclick DesertLevel1\nwait 2\n"
                                  "expect-scene Gameplay\nclick pause\n";

TEST(SoundSettingScript, MusicTurnedOffInTheSettingsIsStillOffAfterARestart) {
    TempDir dir;
    ScriptRun r = runGameScript(dir, "wait 2.1\nclick DONE\nclick SETTINGS\nclick MusicOn\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(profileOf(dir).find("Music\tint\t0"), std::string::npos) << profileOf(dir);

    // The next launch opens the settings with the OFF face: the ON one is not there to click.
    r = runGameScript(dir, "wait 0.1\nclick SETTINGS\nclick MusicOn\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("button 'MusicOn' is not shown"), std::string::npos) << r.errors;

    // The race's pause panel shows the music off too; turning it on there, and the engine sound
    // off, is what the launch after that finds.
    r = runGameScript(dir, kToPausedRace + "click music off\nclick sound on\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string profile = profileOf(dir);
    EXPECT_NE(profile.find("Music\tint\t1"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Sound\tint\t0"), std::string::npos) << profile;

    r = runGameScript(dir, kToPausedRace + "click sound off\nclick music on\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = runGameScript(dir, "wait 0.1\nclick SETTINGS\nclick MusicOff\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << "the music turned off in the race shows OFF in the menu: " << r.errors;
}

}  // namespace
