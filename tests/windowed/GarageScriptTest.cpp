// The real game, driven by a UI script: open the store from the main
// menu, browse, pick a part on the upgrade screen, buy it with enough cash and move on with the
// "next" button, which the screen shows only once the part reads "Purchased"; buy a wheel set
// on the wheels tab and ride on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "scenes/readers/GarageCatalogue.h"
#include "tests/support/GameScript.h"

namespace {

TEST(GarageScript, OpenTheStoreBrowseAndBuyAPart) {
    TempDir dir;
    const std::string shot = (dir / "purchased.png").string();
    const std::string script = "wait 2.5\n"
                             "click DONE\n"      // first run: confirm the name panel
                             "click GARAGE\n"
                             "expect-screen 6\n"
                             "click >\n"
                             "click >\n"
                             "click <\n"
                             "click <\n"         // back on bike 0, the free one
                             "click SELECT\n"
                             "expect-screen 7\n"
                             "click ENGINE\n"
                             "click Slot1\n"
                             "click BUY\n"
                             "wait 0.3\n"
                             "screenshot " + shot + "\n"
                             "click NEXT\n"      // only shown for an owned part
                             "expect-screen 10\n"
                             "quit\n";
    const ScriptRun run = runGameScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_TRUE(std::filesystem::exists(shot));

    const auto profile = engine::PrefStore::open(dir / "profile.db");
    EXPECT_EQ(profile->getInt("0Engine1Purchased"), 1) << "bike 0's engine level 1 is owned";
    const int price = scenes::garageCatalogue().bikes[0].parts[scenes::kEnginePart][1].price;
    EXPECT_EQ(profile->getInt("Cash"), 500 - price) << "a first run's 500 less the part's price";
    EXPECT_EQ(profile->getInt("Bike_0_Upgrade_Engine", -1), 1) << "next fitted the bought engine";
}

// Sets a profile key the way a player's earlier runs would have left it.
void setProfile(const TempDir& dir, const std::string& key, const std::string& value) {
    const std::string command = std::string(FLIPSIDE_BINARY) + " profile set " + key + " " + value + " --data-dir " +
                                dir.str() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(GarageScript, BuyAWheelSetAndRideOnIt) {
    TempDir dir;
    setProfile(dir, "ShowName", "1");  // a returning rider with cash to spend
    setProfile(dir, "Name", "Rider");
    setProfile(dir, "Cash", "3000");
    const auto& wheels = scenes::garageCatalogue().wheels;
    const std::string beforeShot = (dir / "wheels-for-sale.png").string(), boughtShot = (dir / "wheels-bought.png").string();
    const std::string script = "wait 2\n"
                               "click OK\n"  // the welcome-back pop-up
                               "click GARAGE\n"
                               "click SELECT\n"
                               "expect-screen 7\n"
                               "click WHEELS\n"
                               "click Slot2\n"
                               "wait 0.5\n"
                               "screenshot " + beforeShot + "\n"
                               "click BUY\n"  // only shown for a set not owned
                               "wait 0.3\n"
                               "screenshot " + boughtShot + "\n"
                               "click NEXT\n"  // only shown once it is owned
                               "expect-screen 10\n"
                               "click Desert\n"
                               "click DesertLevel1\n"
                               "wait 3\n"
                               "expect-scene Gameplay\n"
                               "quit\n";
    const ScriptRun run = runGameScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_TRUE(std::filesystem::exists(beforeShot) && std::filesystem::exists(boughtShot));

    const auto profile = engine::PrefStore::open(dir / "profile.db");
    EXPECT_EQ(profile->getInt("Wheel2Purchased"), 1) << "wheel set 2 is owned, on every bike";
    EXPECT_EQ(profile->getInt("Cash"), 3000 - wheels[2].price);
    const std::string log = run.output + run.errors;
    EXPECT_NE(log.find("Fitted wheels: " + wheels[2].name), std::string::npos)
        << "the race builds the bike on the set just bought\n" << log;
}

}  // namespace
