// The real game driven by UI scripts on a private X display: a first run from the name panel
// to a running race, and scripts that must fail with a clear message.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/GameScript.h"

namespace {

TEST(MenuScript, FirstRunNameModesDesertLevelOneStartsTheRace) {
    TempDir dir;
    const std::string menuShot = (dir / "menu.png").string(), raceShot = (dir / "race.png").string();
    const ScriptRun r = runGameScript(dir, "# a new player\n"
                                 "wait 2.1\n"
                                 "click NameField\n"
                                 "type Tester\n"
                                 "key Return\n"
                                 "click DONE\n"
                                 "expect-screen 0\n"
                                 "screenshot " + menuShot + "\n"
                                 "click PLAY\n"
                                 "expect-screen 10\n"
                                 "click Desert\n"
                                 "expect-screen 1\n"
                                 "click DesertLevel1\n"
                                 "wait 2\n"
                                 "expect-scene Gameplay\n"
                                 "wait 1\n"
                                 "screenshot " + raceShot + "\n"
                                 "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The profile holds what the menu chose.
    const std::string list = dir.str() + "/list.txt";
    ASSERT_EQ(std::system((std::string(FLIPSIDE_BINARY) + " profile list --data-dir " + dir.str() + " > " + list).c_str()), 0);
    std::ifstream in(list);
    const std::string profile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(profile.find("Name\ttext\tTester"), std::string::npos) << profile;
    EXPECT_NE(profile.find("ShowName\tint\t1"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Desert_No\tint\t0"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Stage\tint\t0"), std::string::npos) << profile;

    // The menu's top bar is dark; the race's sky above the bike is bright.
    for (const auto& [shot, bright] : {std::pair{menuShot, false}, std::pair{raceShot, true}}) {
        const Screenshot png(shot);
        ASSERT_NE(png.rgb, nullptr) << shot;
        const unsigned char* top = png.at(png.w / 2, 10);
        const int brightness = (top[0] + top[1] + top[2]) / 3;
        if (bright) {
            EXPECT_GT(brightness, 120) << "sky at the top of the race";
        } else {
            EXPECT_LT(brightness, 60) << "the menu's top bar";
        }
    }
}

TEST(MenuScript, HomeFromAPausedRaceReturnsToTheMenuWithTheWelcomeBackPopUpOnceALaunch) {
    TempDir dir;
    // The first return of the launch, with today's reward unclaimed, is welcomed; the second
    // return finds the menu free (PLAY would be covered by the pop-up otherwise).
    const std::string toPausedRaceAndHome = "click PLAY\n"
                                            "click Desert\n"
                                            "click DesertLevel1\n"
                                            "wait 2\n"
                                            "expect-scene Gameplay\n"
                                            "click pause\n"
                                            "click HOME\n"
                                            "wait 0.5\n"
                                            "expect-scene MainMenu\n"
                                            "expect-screen 0\n";
    const ScriptRun r = runGameScript(dir, "wait 2.1\n"
                                           "click DONE\n" +
                                               toPausedRaceAndHome +
                                               "wait 1.2\n"
                                               "click OK\n" +
                                               toPausedRaceAndHome +
                                               "wait 2\n"
                                               "click PLAY\n"
                                               "expect-screen 10\n"
                                               "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST(MenuScript, WelcomeBackWaitsForADailyRewardToClaim) {
    TempDir dir;
    // Today's reward claimed: the next launch opens on a free menu.
    ScriptRun r = runGameScript(dir, "wait 2.1\nclick DONE\nclick DAILY REWARD\nclick CLAIM\nclick CLOSE\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    r = runGameScript(dir, "wait 2\nclick PLAY\nexpect-screen 10\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

TEST(MenuScript, ScriptsEndWithTheirReasonOrWhenThePlayerQuits) {
    struct Case {
        const char* script;
        int exitCode;
        const char* message;
        bool viaStdin;
    } cases[] = {
        {"wait 0.1\nclick PLAY\nclick Snow\n", 1, "script line 3: button 'Snow' is locked", false},
        {"wait 0.1\nclick Warp Drive\n", 1, "script line 2: button 'Warp Drive' does not exist", true},
        {"wait 0.1\nclick DONE\n", 1, "script line 2: button 'DONE' is not shown", false},
        {"wait 0.1\nexpect-screen 4\n", 1, "script line 2: expected menu screen 4, the menu shows 0", false},
        {"wait 0.1\ntype hello\n", 1, "script line 2: no text field is being edited", false},
        {"clik PLAY\n", 1, "script line 1: unknown command 'clik'", false},
        {"advert banner\n", 1, "script line 1: advert needs interstitial or rewarded", false},
        {"", 1, "the script has no commands", false},
        {"# only a comment\n", 1, "the script has no commands", true},
        // The last line done, the game ends as if the script said quit.
        {"wait 0.1\nexpect-screen 0\n", 0, "", false},
        {"\xEF\xBB\xBFwait 0.1\nquit\n", 0, "", false},
        // EXIT and YES quit the game before the script's last line could fail.
        {"wait 0.1\nclick EXIT\nclick YES\nwait 5\nexpect-screen 9\n", 0, "", false},
        {"wait soon\n", 1, "script line 1: wait needs seconds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        const ScriptRun r = runGameScript(dir, c.script, c.viaStdin);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

}  // namespace
