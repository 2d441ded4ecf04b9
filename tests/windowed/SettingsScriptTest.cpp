// The settings screen in the real game: what the player sets is what the next launch reads,
// and the riding keys work in a ride.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameScript.h"
#include "tests/support/RunFlipside.h"

namespace {

std::string profileOf(const TempDir& dir) { return runFlipside("profile list --data-dir " + dir.str()).out; }

bool holds(const std::string& profile, const std::string& line) { return profile.find(line + "\n") != std::string::npos; }

TEST(SettingsScript, SettingsChangedInTheMenuAreWhatTheNextLaunchReads) {
    TempDir dir;
    // First launch: every kind of control once: a volume step, switches, the picture quality,
    // the dead zone and a key.
    ScriptRun r = runGameScript(dir, "wait 2.1\nclick DONE\nclick SETTINGS\n"
                                     "click MusicVolumeDown\nclick EffectsVolumeDown\nclick EffectsVolumeDown\n"
                                     "click Vsync\nclick PauseInBackground\nclick Ghost\nclick PictureQuality\n"
                                     "click DeadzoneUp\nclick KeyThrottle\nkey I\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string profile = profileOf(dir);
    for (const char* line : {"MusicVolume\tint\t90", "EffectsVolume\tint\t80", "Vsync\tint\t0",
                             "PauseOnFocusLoss\tint\t0", "Ghost\tint\t0", "PictureQuality\tint\t1",
                             "StickDeadzone\tint\t30", "KeyThrottle\ttext\tI"})
        EXPECT_TRUE(holds(profile, line)) << line << " after the first launch:\n" << profile;

    // Second launch: each control steps on from what the first left, so the screen read it.
    // W is free now that the throttle is on I, so the brake may take it.
    r = runGameScript(dir, "wait 0.1\nclick SETTINGS\n"
                           "click MusicVolumeDown\nclick EffectsVolumeUp\nclick Vsync\nclick PauseInBackground\n"
                           "click Ghost\nclick PictureQuality\nclick DeadzoneUp\nclick KeyBrake\nkey W\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    profile = profileOf(dir);
    for (const char* line : {"MusicVolume\tint\t80", "EffectsVolume\tint\t90", "Vsync\tint\t1",
                             "PauseOnFocusLoss\tint\t1", "Ghost\tint\t1", "PictureQuality\tint\t2",
                             "StickDeadzone\tint\t35", "KeyThrottle\ttext\tI", "KeyBrake\ttext\tW"})
        EXPECT_TRUE(holds(profile, line)) << line << " after the second launch:\n" << profile;
}

TEST(SettingsScript, AKeyAnotherActionHoldsIsRefusedAndTheWaitGoesOn) {
    TempDir dir;
    // D leans forward: the throttle cannot take it; it keeps waiting and takes the next key.
    ScriptRun r = runGameScript(dir, "wait 2.1\nclick DONE\nclick SETTINGS\nclick KeyThrottle\nkey D\nkey Escape\n"
                                     "click KeyBrake\nkey D\nkey K\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string profile = profileOf(dir);
    EXPECT_FALSE(holds(profile, "KeyThrottle\ttext\tD")) << profile;
    EXPECT_TRUE(holds(profile, "KeyBrake\ttext\tK")) << profile;
    EXPECT_TRUE(holds(profile, "KeyLeanForward\ttext\tD")) << profile;
}

TEST(SettingsScript, EscPAndTheBoundPauseKeyPauseARideAndResumeIt) {
    TempDir dir;
    // The pause panel's RESUME is only there to click while the ride is paused.
    ScriptRun r = runGameScript(dir, "wait 2.1\nclick DONE\nclick PLAY\nclick Desert\nclick DesertLevel1\nwait 2\n"
                                     "expect-scene Gameplay\n"
                                     "key Escape\nclick RESUME\n"
                                     "key P\nclick RESUME\n"
                                     "key P\nkey Escape\nclick pause\nclick RESUME\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = runGameScript(dir, "wait 0.1\nclick PLAY\nclick Desert\nclick DesertLevel1\nwait 2\nkey Escape\nkey Escape\n"
                           "click RESUME\n");
    EXPECT_EQ(r.exitCode, 1) << "Esc a second time resumes the ride";
    EXPECT_NE(r.errors.find("button 'RESUME' is not shown"), std::string::npos) << r.errors;

    // With pause on K, P no longer pauses and K does.
    r = runGameScript(dir, "wait 0.1\nclick SETTINGS\nclick KeyPause\nkey K\nclick BACK\nclick PLAY\nclick Desert\n"
                           "click DesertLevel1\nwait 2\nkey K\nclick RESUME\nkey P\nclick RESUME\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("line 13: button 'RESUME' is not shown"), std::string::npos) << r.errors;
}

}  // namespace
