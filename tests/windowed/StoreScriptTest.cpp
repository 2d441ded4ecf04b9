// The real game on a private X display, driven by UI scripts: every store offer bought on the
// test store's sheet lands in the profile, restore gives back what was bought for good on a fresh
// profile, an answer that comes after the store screen closed still lands, and an interstitial
// at the start of a versus race holds the opponent where it was until the advert closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/support/GameScript.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// A first run up to the main menu (the name panel answered).
const char* kToTheMenu =
    "wait 2.5\n"
    "click DONE\n"
    "wait 0.5\n";

// Pages the store's carousel to its next offer, buys it on the sheet and lets the store answer.
std::string buyNext(const std::string& offer, bool page = true) {
    return std::string(page ? "click OffersRight\nwait 0.6\n" : "") + "click " + offer +
           "\nclick TestStoreBuy\nwait 0.8\n";
}

std::string kept(const TempDir& dir) {
    std::ifstream in(dir / "store-purchases");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreScript, EveryOfferBoughtOnTheSheetLandsInTheProfileAndRestoreBringsBackWhatIsKept) {
    TempDir dir;
    const std::string sheet = (dir / "sheet.png").string();
    const ScriptRun bought = runGameScript(
        dir, std::string(kToTheMenu) + "click STORE\nclick BagOfCoins\nwait 0.3\nscreenshot " + sheet +
                 "\nclick TestStoreBuy\nwait 0.8\n" + buyNext("CrateOfCoins") + buyNext("TruckloadOfCoins") +
                 buyNext("RemoveAds") + buyNext("UnlockAll") + "quit\n");
    ASSERT_EQ(bought.exitCode, 0) << bought.errors;
    {
        const auto profile = engine::PrefStore::open(dir / "profile.db");
        EXPECT_EQ(profile->getInt("Cash"), 500 + 5000 + 10000 + 50000) << "three packs of coins";
        EXPECT_EQ(profile->getInt("RemoveAds"), 1);
        EXPECT_EQ(profile->getInt("Bike3Purchased"), 1) << "unlock all owns every bike";
        EXPECT_EQ(profile->getInt("Modes"), 2);
        EXPECT_EQ(profile->getInt("Ship_Unlock"), 10);
    }
    EXPECT_EQ(kept(dir), "com.tarnu.removeads\ncom.tarnu.unlockall\n") << "the store account keeps what is owned for good";
    // The sheet: a white card under a yellow stripe over the dimmed store screen.
    const Screenshot shot(sheet);
    ASSERT_NE(shot.rgb, nullptr);
    const unsigned char* stripe = shot.at(640, 200);
    const unsigned char* card = shot.at(640, 280);
    EXPECT_TRUE(stripe[0] > 200 && stripe[1] > 150 && stripe[2] < 80) << "the TEST PURCHASE stripe";
    EXPECT_TRUE(card[0] > 230 && card[1] > 230 && card[2] > 230) << "the sheet's card";

    // A new phone: a fresh profile on the same store account.
    std::filesystem::remove(dir / "profile.db");
    std::filesystem::remove(dir / "profile.db-wal");
    std::filesystem::remove(dir / "profile.db-shm");
    const ScriptRun restored = runGameScript(
        dir, std::string(kToTheMenu) + "click STORE\nclick StoreRestore\nclick RESTORE\nwait 0.8\nquit\n");
    ASSERT_EQ(restored.exitCode, 0) << restored.errors;
    const auto profile = engine::PrefStore::open(dir / "profile.db");
    EXPECT_EQ(profile->getInt("RemoveAds"), 1);
    EXPECT_EQ(profile->getInt("Bike3Purchased"), 1);
    EXPECT_EQ(profile->getInt("Desert_Unlock"), 10);
    EXPECT_EQ(profile->getInt("Cash"), 500) << "coins were spent: they are not restored";
}

TEST(StoreScript, AnAnswerThatComesAfterTheStoreScreenClosedStillLands) {
    TempDir dir;
    const ScopedEnvironment env(std::map<std::string, std::string>{{"FLIPSIDE_STORE_LATENCY", "4"}});
    const ScriptRun run = runGameScript(dir, std::string(kToTheMenu) +
                                                 "click STORE\n"
                                                 "click BagOfCoins\n"
                                                 "click TestStoreBuy\n"
                                                 "click BACK\n"  // the player walks off to a race
                                                 "click PLAY\n"
                                                 "click Desert\n"
                                                 "click DesertLevel1\n"
                                                 "wait 2\n"
                                                 "expect-scene Gameplay\n"
                                                 "wait 3\n"
                                                 "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto profile = engine::PrefStore::open(dir / "profile.db");
    EXPECT_EQ(profile->getInt("Cash"), 5500) << "bought in the menu, answered in the race: still paid";
}

// The opponent's progress on the race screen: red pixels of its bar under the player's, right
// of the ride's numbers.
int opponentBar(const Screenshot& shot) {
    int red = 0;
    for (int x = 700; x < 1200; ++x) {
        const unsigned char* p = shot.at(x, 151);
        red += p[0] > 180 && p[1] < 120 && p[2] < 100;
    }
    return red;
}

TEST(StoreScript, AnInterstitialAtAVersusStartHoldsTheOpponentWhereItWas) {
    TempDir dir;
    const ScopedEnvironment env({{"FLIPSIDE_TEST_ADS", "on"},
                           {"FLIPSIDE_ADS_MOBILEADS_BANNER_FILL", "0"},  // nothing over the race's bars
                           {"FLIPSIDE_ADS_INTERSTITIAL_PACING", "0"},
                           {"FLIPSIDE_ADS_CLOSE_AFTER", "1"}});
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string(),
                      later = (dir / "later.png").string();
    const ScriptRun run = runGameScript(dir, std::string(kToTheMenu) +
                                                 "click VERSUS\n"
                                                 "click VersusTier1\n"
                                                 "wait 5\n"
                                                 "click VersusPlay\n"
                                                 "wait 3\n"
                                                 "expect-scene Gameplay\n"
                                                 "screenshot " + before + "\n"
                                                 "advert interstitial\n"
                                                 "wait 4\n"  // the opponent would ride on meanwhile
                                                 "click TestAdClose\n"
                                                 "screenshot " + after + "\n"
                                                 "wait 3\n"
                                                 "screenshot " + later + "\n"
                                                 "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Screenshot a(before), b(after), c(later);
    ASSERT_TRUE(a.rgb && b.rgb && c.rgb);
    const int barBefore = opponentBar(a), barAfter = opponentBar(b), barLater = opponentBar(c);
    EXPECT_LE(barAfter - barBefore, 2) << "the opponent has not moved under the advert";
    EXPECT_GT(barLater - barAfter, 10) << "it rides on once the advert has closed";
}

}  // namespace
