// The daily reward: one prize a calendar day, claimed in list order, skipped days lost;
// the prize list file; the panel paying into the menu's cash.
#include <stdlib.h>

#include <ctime>
#include <fstream>

#include "engine/ui/Button.h"
#include "menu/DailyRewardPanel.h"
#include "scenes/readers/AssetFile.h"
#include "tests/menu/MenuSceneFixture.h"
#include "tests/support/TempDir.h"

using engine::Prefs;

namespace menutest {
namespace {

// Noon local time on a day counted from 2026-12-01.
std::time_t day(int n) {
    // The zeroed struct leaves minutes and seconds at 0, and mktime carries a tm_mday past the
    // month's end into the next month, so n = 31 gives 1 January. tm_isdst = -1 lets the library
    // work out daylight saving for that date. At noon, small offsets such as + 3600 stay on the
    // same calendar day.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 1 + n;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class MenuDailyReward : public ::testing::Test {
protected:
    MenuDailyReward() : scope_(engine::PrefStore::openInMemory()) {}
    // Builds a new object on each call, so a claim made through one call can only be seen by the
    // next if it is kept outside the object. The clock reads the fixture's now each time it is
    // asked; assigning now is all a test does to move the date.
    sdk::DailyReward reward() {
        return sdk::DailyReward({{"Day 1", 100}, {"Day 2", 200}, {"Day 3", 300}}, [this] { return now; });
    }
    engine::Prefs::Scope scope_;
    std::time_t now = day(0);
};

TEST_F(MenuDailyReward, OnePrizeADayInListOrderRoundAndRound) {
    struct Step {
        std::time_t at;
        int paid;
    } steps[] = {
        {day(0), 100}, {day(0) + 3600, 0},  // the same day again: nothing
        {day(1), 200}, {day(2), 300}, {day(3), 100},  // after the last prize, the first again
    };
    // Each step asks before, claims, then asks again. A step paid 0 must be refused beforehand
    // too, and after any step the day is used up.
    for (const Step& s : steps) {
        now = s.at;
        EXPECT_EQ(reward().canClaim(), s.paid > 0);
        EXPECT_EQ(reward().claim(), s.paid);
        EXPECT_FALSE(reward().canClaim());
    }
}

TEST_F(MenuDailyReward, SkippedDaysDoNotAddUp) {
    EXPECT_EQ(reward().claim(), 100);
    // Four days are missed, yet the second prize comes next. Picking by days gone by would give 5
    // % 3 = 2, the 300 prize, so the place in the list moves by claims and not by dates.
    now = day(5);
    EXPECT_EQ(reward().claim(), 200) << "the next prize, once";
    EXPECT_EQ(reward().claim(), 0);
}

TEST_F(MenuDailyReward, CalendarDaysChangeAtLocalMidnight) {
    std::tm late{};
    late.tm_year = 2026 - 1900;
    late.tm_mon = 11;
    late.tm_mday = 23;
    late.tm_hour = 23;
    late.tm_min = 59;
    late.tm_isdst = -1;
    const std::time_t beforeMidnight = std::mktime(&late);
    // 23:59 plus 120 seconds is 00:01 on the 24th, one day on; 23:59 minus 23 hours is 00:59 on
    // the same 23rd. Cutting the raw timestamp into 86400-second days would put the change at UTC
    // midnight instead.
    EXPECT_EQ(sdk::DailyReward::calendarDay(beforeMidnight + 120), sdk::DailyReward::calendarDay(beforeMidnight) + 1);
    EXPECT_EQ(sdk::DailyReward::calendarDay(beforeMidnight - 23 * 3600), sdk::DailyReward::calendarDay(beforeMidnight));
}

TEST_F(MenuDailyReward, AnEmptyListOffersNothing) {
    sdk::DailyReward none({}, [this] { return now; });
    EXPECT_FALSE(none.canClaim());
    EXPECT_EQ(none.claim(), 0);
}

TEST(MenuDailyPrizes, TheShippedListLoadsAndMalformedEntriesNameTheirField) {
    // Loaded before FLIPSIDE_ASSETS is set below, so the list comes from the usual assets and not
    // from the temporary directory.
    const auto shipped = scenes::loadDailyPrizes();
    ASSERT_EQ(shipped.size(), 7u);
    EXPECT_EQ(shipped[0].label, "Day 1");
    EXPECT_EQ(shipped[0].amount, 100);

    TempDir dir;
    setenv("FLIPSIDE_ASSETS", dir.str().c_str(), 1);
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"days": []})", "prizes"},
        {R"({"prizes": 5})", "prizes"},
        {R"({"prizes": [{"amount": 5}]})", "prizes[0].label"},
        {R"({"prizes": [{"label": "A", "amount": 5}, {"label": "B", "amount": -5}]})", "prizes[1].amount"},
        {R"({"prizes": [{"label": "A", "amount": 2.5}]})", "prizes[0].amount"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens it. Opening it again for the next case truncates the previous text.
        std::ofstream(dir / "prizes.json") << c.text;
        try {
            scenes::loadDailyPrizes("prizes.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const scenes::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // The environment belongs to the whole process: left set, it would send later tests to a
    // directory that TempDir has given up.
    unsetenv("FLIPSIDE_ASSETS");
}

using MenuDailyRewardPanel = MenuSceneTest;

TEST_F(MenuDailyRewardPanel, ClaimingPaysIntoTheCashDisplayOncePerDay) {
    Prefs::setInt(ProfileKeys::ShowName, 1);
    Prefs::setInt(ProfileKeys::Cash, 1000);
    MainmenuController& menu = openMenu();
    menu.OpenRewardScreen();
    auto* panel = menu.dailyReward->getComponent<DailyRewardPanel>();
    ASSERT_NE(panel, nullptr);
    // Whatever day the test runs on, a fresh profile may claim today's prize, the list's first.
    const int first = panel->reward->prizes().at(0).amount;
    EXPECT_TRUE(panel->claimButton->interactable);
    tap(button("Claim"));
    EXPECT_EQ(MainmenuController::Cash(), 1000 + first);
    EXPECT_EQ(menu.mainCoin->text, std::to_string(1000 + first));
    EXPECT_FALSE(panel->claimButton->interactable) << "claimed for today";
    // Calls Claim directly, past the disabled button, to show that the panel itself refuses a
    // second prize and does not rely on the button being greyed out.
    EXPECT_EQ(panel->Claim(), 0);
    EXPECT_EQ(MainmenuController::Cash(), 1000 + first);
    tap(button("Close"));
    EXPECT_FALSE(shown(menu.dailyReward));
}

}  // namespace
}  // namespace menutest
