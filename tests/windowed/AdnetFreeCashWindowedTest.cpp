// The real game on a private X display with its test adverts on: a first run answers the
// consent form, the menu's free-cash button plays a rewarded test advert, and the cash grows by
// 100 once it has played and been closed; with no advert to be had nothing is added and a
// message says there is no video.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/GameScript.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// Test adverts on (a 1 s rewarded countdown) and consent asked, as on a first run.
std::map<std::string, std::string> withAdverts(std::map<std::string, std::string> more = {}) {
    more.insert({{"FLIPSIDE_TEST_ADS", "on"}, {"FLIPSIDE_CONSENT_REQUIRED", "1"}, {"FLIPSIDE_ADS_REWARD_AFTER", "1"}});
    return more;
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
    const ScopedEnvironment env(withAdverts());
    const ScriptRun r = runGameScript(dir, std::string(kToTheMenu) +
                                               "click FreeCash\n"
                                               "wait 1.3\n"
                                               "click TestAdClose\n"
                                               "wait 0.5\n"
                                               "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string log = r.output + r.errors;
    EXPECT_NE(log.find("Consent CanRequestAds:True"), std::string::npos) << log;
    EXPECT_EQ(profileValue(dir, "Cash"), "600") << "first-run cash 500 and 100 for the video";
    std::string decision;
    std::ifstream(dir / "consent") >> decision;
    EXPECT_EQ(decision, "granted");
}

TEST(AdnetFreeCashWindowed, WithFillZeroNothingIsAddedAndThePlayerIsToldSo) {
    TempDir dir;
    const ScopedEnvironment env(withAdverts({{"FLIPSIDE_ADS_FILL", "0"}}));
    const std::string shot = (dir / "no-video.png").string();
    const ScriptRun r = runGameScript(dir, std::string(kToTheMenu) +
                                               "click FreeCash\n"
                                               "wait 0.5\n"
                                               "screenshot " + shot + "\n"
                                               "click OK\n"  // the message's button: it is there and on top
                                               "wait 1\n"
                                               "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(profileValue(dir, "Cash"), "500");
    // The message's light card covers the dark menu in the middle of the window.
    const Screenshot message(shot);
    ASSERT_NE(message.rgb, nullptr);
    const unsigned char* card = message.at(640, 420);
    EXPECT_TRUE(card[0] > 220 && card[1] > 220 && card[2] > 200) << "the no-video message shows";
    const std::string log = r.output + r.errors;
    EXPECT_NE(log.find("Rewarded ad failed to load an ad with error : No fill"), std::string::npos) << log;
}

}  // namespace
