// The rank-up panel: the figures it shows, the reward it pays each time it is shown, its bar.
#include <gtest/gtest.h>

#include "menu/MainmenuController.h"
#include "race/GameController1.h"
#include "race/WorldRank.h"
#include "scenes/builders/ProgressPopups.h"
#include "tests/progress/ProgressFixture.h"

namespace {

// Each test gets a newly built panel and counters at zero. Switching the panel's object on is what
// fills in its texts and pays the reward, so show() and hide() are the main controls here.
class ProgressWorldRankTest : public ProgressFixture {
protected:
    ProgressWorldRankTest() {
        rank = scenes::buildWorldRankPanel(canvas, {[this] { ++closes; }, [this] { ++doubles; }});
    }
    void show() { rank->gameObject()->setActive(true); }
    void hide() { rank->gameObject()->setActive(false); }

    WorldRank* rank = nullptr;
    int closes = 0, doubles = 0;
};

struct RankCase {
    int rank;
    const char* shown;
    const char* previous;
    const char* next;
    const char* reward;
    int cashAfter;  // from 200
};

// The reward is 500 times the rank, added to the starting 200: rank 3 pays 1500 and leaves 1700.
// The previous label is the rank minus one with no floor, so rank 0 gives "level -1".
const RankCase kRankCases[] = {
    {3, "3", "level 2", "level 3", "1500", 1700},
    {1, "1", "level 0", "level 1", "500", 700},
    {0, "0", "level -1", "level 0", "0", 200},  // a hand-set profile: no cash is paid
    {12, "12", "level 11", "level 12", "6000", 6200},
};

TEST_F(ProgressWorldRankTest, ShowsTheRanksAndPaysRankTimes500) {
    for (const RankCase& c : kRankCases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // Rank and cash must be set before show(), since texts and payment are checked right after
        // it with no frame in between.
        GameController1::Rank(c.rank);
        MainmenuController::Cash(200);
        show();
        EXPECT_EQ(rank->wRank, c.rank);
        EXPECT_EQ(rank->rankText->text, c.shown);
        EXPECT_EQ(rank->maxRank->text, c.next) << "the bar's end: \"level\", a space and the new rank";
        EXPECT_EQ(rank->minRank->text, c.previous) << "the bar's start: \"level\", a space and the previous rank";
        EXPECT_EQ(rank->rewardText->text, c.reward);
        EXPECT_EQ(MainmenuController::Cash(), c.cashAfter);
        // Hiding makes the next row's show() a real change from inactive to active.
        hide();
    }
}

TEST_F(ProgressWorldRankTest, PaysAgainEachTimeItIsShown) {
    // Rank 2 is worth 2 * 500 = 1000, so two showings must add up to 2000.
    GameController1::Rank(2);
    MainmenuController::Cash(0);
    show();
    hide();
    show();
    EXPECT_EQ(MainmenuController::Cash(), 2000);
}

TEST_F(ProgressWorldRankTest, BarFillsInTwoSeconds) {
    GameController1::Rank(1);
    show();
    seconds(1);
    EXPECT_NEAR(rank->filler->value(), 0.5f, 0.02f);
    // 1 + 1.5 = 2.5 seconds have now passed, beyond the two-second fill, so the bar must stop at
    // 1.
    seconds(1.5f);
    EXPECT_FLOAT_EQ(rank->filler->value(), 1);
}

TEST_F(ProgressWorldRankTest, ButtonsReachTheRaceController) {
    show();
    frame();
    tap(rank->gameObject()->transform()->find("box/collect")->gameObject()->getComponent<engine::Button>());
    tap(rank->gameObject()->transform()->find("box/double reward")->gameObject()->getComponent<engine::Button>());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(doubles, 1);
}

}  // namespace
