// The versus result panel names the winner: a player who stands still while the opponent rides
// to its stop has lost, and the lose panel says so by name, as it does for a player who finishes
// behind it. Versus 1 with the shipped opponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "race/GameEnd.h"
#include "records/RideInputScript.h"
#include "ride/StopAI.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

using RaceResultNames = RaceFixture;

TEST_F(RaceResultNames, APlayerWhoNeverFinishesIsNamedTheLoser) {
    Prefs::setString(ProfileKeys::Name, "Ana");
    Prefs::setString(ProfileKeys::OpponentName, "Rex");
    harness::RideOptions options;
    options.scene.level = "versus/1";
    // The opponent needs well under 25 s on versus 1; its lose panel shows 2.5 s after.
    options.input = records::parseInputScript("none 30");
    const harness::RideReport r = harness::runRide(options);
    SCOPED_TRACE(r.toJson());
    ASSERT_EQ(r.opponent.outcome, "finished");
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->youLose->activeSelf()) << "the lose panel shows";
    EXPECT_FALSE(race->youWin->activeSelf());
    const GameEnd* names = race->youLose->getComponent<GameEnd>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->winner->text, "Rex") << "the opponent won";
    EXPECT_EQ(names->loser->text, "Ana");
}

// A versus race started without the menu (`--level versus/1` on a fresh profile) names both
// riders as the menu's road would: the player by the menu's default name until one is given,
// the opponent by a name drawn from the versus screen's list and kept in the profile.
TEST_F(RaceResultNames, ARaceStartedWithoutTheMenuNamesBothRiders) {
    const std::vector<std::string> opponents = scenes::loadOpponentNames();
    ASSERT_FALSE(opponents.empty());
    harness::RideOptions options;
    options.scene.level = "versus/1";
    options.input = records::parseInputScript("none 30");
    const harness::RideReport r = harness::runRide(options);
    SCOPED_TRACE(r.toJson());
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->youLose->activeSelf()) << "the lose panel shows";
    const GameEnd* names = race->youLose->getComponent<GameEnd>();
    const std::string opponent = Prefs::getString(ProfileKeys::OpponentName);
    EXPECT_NE(std::find(opponents.begin(), opponents.end(), opponent), opponents.end()) << "'" << opponent << "'";
    EXPECT_EQ(names->winner->text, opponent);
    EXPECT_EQ(names->loser->text, MainmenuController::kDefaultName);
    EXPECT_EQ(Prefs::getString(ProfileKeys::Name), "") << "the player still chooses a name in the menu";
}

}  // namespace
