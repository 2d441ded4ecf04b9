// The real game under a virtual display, driven by a UI script: open the store from the main
// menu, browse, pick a part on the upgrade screen, buy it with enough cash and move on with the
// "next" button, which the screen shows only once the part reads "Purchased".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "scenes/GarageCatalogue.h"
#include "tests/support/TempDir.h"

namespace {

TEST(GarageScript, OpenTheStoreBrowseAndBuyAPart) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string script = (dir / "garage.txt").string();
    const std::string shot = (dir / "purchased.png").string();
    std::ofstream(script) << "wait 2.5\n"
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
    // A display number of our own: windowed tests may be starting their servers at the same time.
    const int display = 400 + static_cast<int>(getpid() % 500);
    const std::string command = "env -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -n " +
                                std::to_string(display) + " -s '-screen 0 1280x720x24' " + FLIPSIDE_BINARY +
                                " --data-dir " + dir.str() + " --script " + script + " >" + (dir / "log.txt").string() +
                                " 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << log;
    EXPECT_TRUE(std::filesystem::exists(shot));

    const auto profile = engine::PrefStore::open(dir / "profile.db");
    EXPECT_EQ(profile->getInt("0Engine1Purchased"), 1) << "bike 0's engine level 1 is owned";
    const int price = scenes::garageCatalogue().bikes[0].parts[scenes::kEnginePart][1].price;
    EXPECT_EQ(profile->getInt("Cash"), 500 - price) << "a first run's 500 less the part's price";
    EXPECT_EQ(profile->getInt("Bike_0_Upgrade_Engine", -1), 1) << "next fitted the bought engine";
}

}  // namespace
