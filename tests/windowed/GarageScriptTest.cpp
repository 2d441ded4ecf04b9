// The real game, driven by a UI script: open the store from the main
// menu, browse, pick a part on the upgrade screen, buy it with enough cash and move on with the
// "next" button, which the screen shows only once the part reads "Purchased".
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

}  // namespace
