// The real game, driven by a UI script: pick a versus tier, watch the
// countdown reveal the opponent, press play, and the versus race starts with the opponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/support/GameScript.h"

namespace {

TEST(ProgressVersusScript, PickATierWatchTheCountdownAndRaceTheOpponent) {
    TempDir dir;
    const std::string countdown = (dir / "countdown.png").string();
    const std::string race = (dir / "race.png").string();
    const std::string script = "wait 2.5\n"
                             "click DONE\n"          // first run: the name panel; cash is 500
                             "click VERSUS\n"
                             "expect-screen 11\n"
                             "click VersusTier1\n"   // the 500 tier
                             "expect-screen 12\n"
                             "wait 3.5\n"            // past the reveal at 3.2 s
                             "screenshot " + countdown + "\n"
                             "wait 1.5\n"            // the play button shows at 4.5 s
                             "click VersusPlay\n"
                             "wait 4\n"
                             "expect-scene Gameplay\n"
                             "wait 0.5\n"
                             "screenshot " + race + "\n"
                             "quit\n";
    const ScriptRun run = runGameScript(dir, script);
    const std::string log = run.output + run.errors;  // the game log
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;

    // The menu charged the fee and stored the tier, the mode and the drawn opponent.
    const auto profile = engine::PrefStore::open(dir / "profile.db");
    const auto tiers = scenes::loadVersusSetup().tiers;
    EXPECT_EQ(profile->getInt("Cash"), 500 - tiers[0].fee);
    EXPECT_EQ(profile->getInt("Multiplayer", -1), 0);
    EXPECT_EQ(profile->getInt("Stage"), 3);
    const auto names = scenes::loadOpponentNames();
    const std::string opponent = profile->getString("OpponentName");
    EXPECT_NE(std::find(names.begin(), names.end(), opponent), names.end()) << "'" << opponent << "'";

    // The race drew a versus level of the tier (0 to 4) and placed the opponent on it.
    std::smatch drawn;
    ASSERT_TRUE(std::regex_search(log, drawn, std::regex("myLvl (-?\\d+)"))) << log;
    const int level = std::stoi(drawn[1]);
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 4);

    // The countdown revealed the opponent: its star is lit on the versus screen.
    const Screenshot before(countdown);
    ASSERT_NE(before.rgb, nullptr);
    const unsigned char* star = before.at(1013, 350);
    EXPECT_GT(star[0], 200);
    EXPECT_GT(star[1], 170);
    EXPECT_LT(star[2], 120) << "the opponent's star takes the gold colour at the reveal";

    // The race screen shows the opponent's progress bar under the player's, right of the ride's
    // numbers below the banner: red fill or its dark track all along, where a race without an
    // opponent shows the sky.
    const Screenshot shot(race);
    ASSERT_NE(shot.rgb, nullptr);
    ASSERT_EQ(shot.w, 1280);
    int barPixels = 0, samples = 0;
    for (int x = 730; x < 1180; x += 4, ++samples) {
        const unsigned char* p = shot.at(x, 151);
        const bool red = p[0] > 180 && p[1] < 120 && p[2] < 100;
        const bool dark = p[0] < 110 && p[1] < 110 && p[2] < 110;
        barPixels += red || dark;
    }
    EXPECT_GT(barPixels, samples * 9 / 10) << "the opponent's progress bar is shown";
}

}  // namespace
