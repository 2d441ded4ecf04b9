// The real game on a private X display with its test adverts on: a first run answers the
// consent form, the menu's free-cash button plays a rewarded test advert, and the cash grows by
// 100 once it has played and been closed; with no advert to be had nothing is added.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string errors;
};

// The game with test adverts on (1 s rewarded countdown) and consent asked, as a first run.
GameRun play(const TempDir& dir, const std::string& environment, const std::string& script) {
    const std::string file = (dir / "script.txt").string();
    std::ofstream(file) << script;
    const std::string errFile = (dir / "stderr.txt").string();
    const std::string command = "env FLIPSIDE_TEST_ADS=on FLIPSIDE_CONSENT_REQUIRED=1 FLIPSIDE_ADS_REWARD_AFTER=1 " +
                                environment + " " + FLIPSIDE_BINARY + " --data-dir " + dir.str() + " --script " + file +
                                " > /dev/null 2> " + errFile;
    const int status = std::system(command.c_str());
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

std::string profileValue(const TempDir& dir, const std::string& key) {
    const std::string out = (dir / "value.txt").string();
    const std::string command =
        std::string(FLIPSIDE_BINARY) + " profile get " + key + " --data-dir " + dir.str() + " > " + out;
    if (std::system(command.c_str()) != 0) return "(no value)";
    std::string value;
    std::getline(std::ifstream(out), value);
    return value;
}

const char* kToTheMenu =
    "wait 0.2\n"
    "click ConsentAgree\n"
    "wait 2.1\n"
    "click NameField\n"
    "type Tester\n"
    "click DONE\n"
    "wait 1\n";

TEST(AdnetFreeCashWindowed, ARewardedTestAdvertAddsOneHundredCash) {
    TempDir dir;
    const GameRun r = play(dir, "", std::string(kToTheMenu) +
                                    "click FreeCash\n"
                                    "wait 1.3\n"
                                    "click TestAdClose\n"
                                    "wait 0.5\n"
                                    "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("Consent CanRequestAds:True"), std::string::npos);
    EXPECT_EQ(profileValue(dir, "Cash"), "600") << "first-run cash 500 and 100 for the video";
    std::string decision;
    std::ifstream(dir / "consent") >> decision;
    EXPECT_EQ(decision, "granted");
}

TEST(AdnetFreeCashWindowed, WithFillZeroNothingIsAdded) {
    TempDir dir;
    const GameRun r = play(dir, "FLIPSIDE_ADS_FILL=0", std::string(kToTheMenu) +
                                                       "click FreeCash\n"
                                                       "wait 1.5\n"
                                                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(profileValue(dir, "Cash"), "500");
    EXPECT_NE(r.errors.find("Rewarded ad failed to load an ad with error : No fill"), std::string::npos) << r.errors;
}

}  // namespace
