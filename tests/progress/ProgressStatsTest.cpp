// The statistics screen: every figure as the profile holds it, completion out of thirty levels.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "menu/MainmenuController.h"
#include "menu/PlayerStats.h"
#include "scenes/builders/ProgressScreens.h"
#include "tests/progress/ProgressFixture.h"

namespace {

// Builds the statistics screen on a bare canvas, writes figures into the in-memory profile and
// compares the texts and the completion picture after a showing. The screen takes its figures from
// the profile when it is activated, so a test has to store its values first and then call show().
// The completion figure adds the unlocked levels of the three environments and divides by thirty.
class ProgressStatsTest : public ProgressFixture {
protected:
    // The screen is switched off before it is built, so the first showing happens in show(), after
    // the test has filled the profile.
    ProgressStatsTest() {
        screen = engine::createUiObject(canvas, "stats screen")->gameObject();
        screen->setActive(false);
        stats = scenes::buildStatistics(screen);
    }
    // Switching off first makes every call a real activation; on a screen that is already up,
    // setActive(true) alone would change nothing and the old figures would stay.
    void show() {
        screen->setActive(false);
        screen->setActive(true);
    }

    engine::GameObject* screen = nullptr;
    PlayerStats* stats = nullptr;
};

TEST_F(ProgressStatsTest, FreshProfileShowsZeros) {
    show();
    EXPECT_EQ(stats->nameTxt->text, "");
    EXPECT_EQ(stats->desert->text, "0/10");
    EXPECT_EQ(stats->snow->text, "0/10");
    EXPECT_EQ(stats->ship->text, "0/10");
    EXPECT_EQ(stats->completeImg->fillAmount, 0);
    EXPECT_EQ(stats->LvlComplete->text, "0%");
    EXPECT_EQ(stats->lvlFailed->text, "0");
    EXPECT_EQ(stats->frontFlips->text, "0");
    EXPECT_EQ(stats->backFlips->text, "0");
    EXPECT_EQ(stats->rank->text, "0");
}

TEST_F(ProgressStatsTest, ShowsTheProfileFigures) {
    store->setString("Name", "mad max");
    store->setInt("Failed", 14);
    store->setInt("FrontFlips", 9);
    store->setInt("BackFlips", 31);
    store->setInt("Rank", 4);
    store->setInt("Desert_Unlock", 7);
    store->setInt("Snow_Unlock", 2);
    show();
    EXPECT_EQ(stats->nameTxt->text, "mad max");
    EXPECT_EQ(stats->desert->text, "7/10");
    EXPECT_EQ(stats->snow->text, "2/10");
    EXPECT_EQ(stats->lvlFailed->text, "14");
    EXPECT_EQ(stats->frontFlips->text, "9");
    EXPECT_EQ(stats->backFlips->text, "31");
    EXPECT_EQ(stats->rank->text, "4");
    // Desert 7, Snow 2 and Ship unset make 9 of 30, which is 30 per cent.
    EXPECT_EQ(stats->LvlComplete->text, "30%");
    // Read afresh on every showing.
    store->setInt("Rank", 5);
    show();
    EXPECT_EQ(stats->rank->text, "5");
}

struct CompletionCase {
    int desert, snow, ship;
    float fill;
    const char* percent;
};

// The fill keeps the exact fraction while the text is rounded: 2 of 30 is 6.67 and shows 7%, 29 of
// 30 is 96.67 and shows 97%.
const CompletionCase kCompletionCases[] = {
    {1, 0, 0, 1.0f / 30.0f, "3%"},
    {2, 0, 0, 2.0f / 30.0f, "7%"},
    {5, 5, 5, 0.5f, "50%"},
    {0, 0, 1, 1.0f / 30.0f, "3%"},
    {10, 10, 9, 29.0f / 30.0f, "97%"},
    {10, 10, 10, 1, "100%"},  // what the unlock-all grant leaves
};

TEST_F(ProgressStatsTest, CompletionIsOutOfThirtyLevels) {
    for (const CompletionCase& c : kCompletionCases) {
        SCOPED_TRACE(std::to_string(c.desert) + "/" + std::to_string(c.snow) + "/" + std::to_string(c.ship));
        // All three keys are written for each case, because the store still holds the numbers of
        // the case before.
        store->setInt("Desert_Unlock", c.desert);
        store->setInt("Snow_Unlock", c.snow);
        store->setInt("Ship_Unlock", c.ship);
        show();
        EXPECT_FLOAT_EQ(stats->completeImg->fillAmount, c.fill);
        EXPECT_EQ(stats->LvlComplete->text, c.percent);
    }
    EXPECT_TRUE(engine::Debug::capturedContains("Total Complete 100"));
}

TEST_F(ProgressStatsTest, UnlockAllGrantShowsEverythingComplete) {
    // A temporary controller will do, as the grant reaches the screen through the profile alone.
    MainmenuController{}.UnlockAllItems();
    show();
    EXPECT_EQ(stats->desert->text, "10/10");
    EXPECT_EQ(stats->snow->text, "10/10");
    EXPECT_EQ(stats->ship->text, "10/10");
    EXPECT_EQ(stats->completeImg->fillAmount, 1) << "a full picture";
    EXPECT_EQ(stats->LvlComplete->text, "100%");
}

// Rounding halves up would give 13 and 63 for the first and third values; 12.6 is no half and goes
// to 13 as usual.
TEST_F(ProgressStatsTest, PercentRoundsHalvesToEven) {
    // Exact halves in binary: 12.5, 37.5, 62.5 per cent.
    EXPECT_EQ(PlayerStats::percentOf(0.125f), 12);
    EXPECT_EQ(PlayerStats::percentOf(0.375f), 38);
    EXPECT_EQ(PlayerStats::percentOf(0.625f), 62);
    EXPECT_EQ(PlayerStats::percentOf(0.126f), 13);
}

}  // namespace
