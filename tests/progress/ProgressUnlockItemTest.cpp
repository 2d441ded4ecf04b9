// The item-unlock pop-up: two-step and three-step items, the bar gliding from the old fill,
// claim on the last step, the progress keys, and the end of the table.
#include <gtest/gtest.h>

#include <vector>

#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/UnlockCompleteItem.h"
#include "scenes/builders/ProgressPopups.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/progress/ProgressFixture.h"

namespace {

// Drives the item pop-up through repeated showings and checks the progress it leaves in the
// profile. Activating the panel takes one step: it moves the stored amount and count on, picks
// claim or cancel, and starts the bar gliding from the old fill to the new one. Completing an item
// sets the count back to 0 and moves the item number on, so the next showing starts the next item.
// Tests must hide the panel between showings, or no further step is taken. The last test links the
// pop-up to the garage, which grants parts by the same item number.
class ProgressUnlockItemTest : public ProgressFixture {
protected:
    ProgressUnlockItemTest() {
        // The close callback only counts here and leaves the panel up, so the tests hide it
        // themselves.
        item = scenes::buildUnlockPopup(canvas, {[this] { ++closes; }});
        panel = item->gameObject();
    }

    // Uses a table of `levels` instead of the shipped one.
    void useTable(const std::vector<int>& levels) {
        // Replaces the rows that the builder loaded. These items have no picture, and their names
        // carry the level so that a text check can tell which row is shown.
        item->cUpgrade.clear();
        for (int level : levels) item->cUpgrade.push_back({"part at " + std::to_string(level), std::nullopt, level});
    }
    // One showing of the pop-up, as the finish line activates it; it stays up.
    void show() { panel->setActive(true); }
    void hide() { panel->setActive(false); }

    float slider() const { return item->ProgressSlider->value(); }

    UnlockCompleteItem* item = nullptr;
    engine::GameObject* panel = nullptr;
    int closes = 0;
};

// What one showing must leave behind. startFill equals the amount of the showing before, except
// after a completed item, where the bar starts again from 0.
struct Step {
    float amount;     // "Amount" after the showing
    int times;        // "Times"
    int itemNo;       // "ItemNo"
    bool claim;       // claim shown (else cancel)
    float startFill;  // where the bar glides from
};

struct StepCase {
    const char* name;
    std::vector<int> levels;
    std::vector<Step> steps;
};

// The number of steps depends on the gap to the previous item's level, or to 0 for the first item.
// A gap of 2 fills by halves; the other gaps here fill by 0.33, 0.66 and 1. With levels 2 and 6
// the gaps are 2 and 4, so the items take two and three showings. The amount stays at 1 after a
// completion until the next showing.
const StepCase kStepCases[] = {
    {"gap 2 completes on the second showing",
     {2, 4},
     {{0.5f, 1, 0, false, 0}, {1, 0, 1, true, 0.5f}, {0.5f, 1, 1, false, 0}, {1, 0, 2, true, 0.5f}}},
    {"gap 3 completes on the third showing",
     {3, 5},
     {{0.33f, 1, 0, false, 0}, {0.66f, 2, 0, false, 0.33f}, {1, 0, 1, true, 0.66f}, {0.5f, 1, 1, false, 0}}},
    {"a gap of 4 also takes three steps",
     {2, 6},
     {{0.5f, 1, 0, false, 0}, {1, 0, 1, true, 0.5f}, {0.33f, 1, 1, false, 0}, {0.66f, 2, 1, false, 0.33f},
      {1, 0, 2, true, 0.66f}}},
    {"a gap of 1 also takes three steps",
     {1},
     {{0.33f, 1, 0, false, 0}, {0.66f, 2, 0, false, 0.33f}, {1, 0, 1, true, 0.66f}}},
};

TEST_F(ProgressUnlockItemTest, StepsThroughTheItemTable) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel and one profile, so all three progress values go back to 0
        // before a new table is used.
        UnlockCompleteItem::itemNo(0);  // a fresh profile's progress
        item->time(0);
        item->amount(0);
        useTable(c.levels);
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("showing " + std::to_string(s + 1));
            const Step& want = c.steps[s];
            show();
            EXPECT_FLOAT_EQ(item->amount(), want.amount);
            EXPECT_EQ(item->time(), want.times);
            EXPECT_EQ(UnlockCompleteItem::itemNo(), want.itemNo);
            EXPECT_EQ(shown(item->claimbtn.get()), want.claim);
            EXPECT_EQ(shown(item->cancelbtn.get()), !want.claim) << "exactly one of claim and cancel shows";
            // tempAount holds the fill from before this step, while amount() already returns the
            // new one.
            EXPECT_FLOAT_EQ(item->tempAount, want.startFill);
            hide();
        }
    }
}

TEST_F(ProgressUnlockItemTest, ShowsTheItemInProgressAndLogsItsSteps) {
    useTable({3, 5});
    // Starts at the second row, so the gap is 5 - 3 = 2 and the first showing gives half a bar.
    UnlockCompleteItem::itemNo(1);
    show();
    EXPECT_EQ(item->nameText->text, "part at 5");
    EXPECT_EQ(item->levelRequiedTxt->text, "this item will be unlock at level 5");
    EXPECT_EQ(item->difference, 2) << "the gap is to the previous item's level";
    EXPECT_TRUE(engine::Debug::capturedContains("Differnce 2"));
    EXPECT_TRUE(engine::Debug::capturedContains("itemNo 1"));
    EXPECT_TRUE(engine::Debug::capturedContains("Times1"));
    EXPECT_TRUE(engine::Debug::capturedContains("Amount 0.5"));
}

TEST_F(ProgressUnlockItemTest, SecondStepGlidesFromTheOldFill) {
    useTable({3});
    // The first step was taken in an earlier race.
    item->time(1);
    // With a gap of 3, this showing moves the amount from 0.33 to 0.66. Half of the 2.5 s glide
    // adds 0.165, which gives the 0.495 expected below.
    item->amount(0.33f);
    show();
    frame();
    EXPECT_NEAR(slider(), 0.33f, 0.01f) << "the bar starts from the old value, not from 0";
    seconds(1.25f);
    EXPECT_NEAR(slider(), 0.495f, 0.01f) << "half way after 1.25 s";
    // Brings the total to 2.75 s, past the end of the glide, so the bar must also stop on its
    // target.
    seconds(1.5f);
    EXPECT_FLOAT_EQ(slider(), 0.66f) << "the glide ends on the new value after 2.5 s";
}

TEST_F(ProgressUnlockItemTest, ClaimOrCancelClosesThroughTheRaceController) {
    // A single item at level 2 needs two showings: the first offers cancel, the second claim.
    useTable({2});
    show();
    tap(item->cancelbtn.get());
    hide();
    show();
    tap(item->claimbtn.get());
    EXPECT_EQ(closes, 2);
}

TEST_F(ProgressUnlockItemTest, AfterTheLastItemEverythingIsUnlockedAndNothingChanges) {
    const auto table = item->cUpgrade.size();
    ASSERT_EQ(table, 13u);
    // One past the last index, which is how a finished table is stored; the pop-up must not look
    // up a row for it.
    UnlockCompleteItem::itemNo(static_cast<int>(table));
    item->time(0);
    item->amount(1);
    // Taken after the set-up writes, so any key that the showing adds makes the lists differ. The
    // values are checked one by one.
    const auto keysBefore = store->keys();
    show();
    seconds(3);
    EXPECT_EQ(item->nameText->text, UnlockCompleteItem::kAllUnlockedName);
    EXPECT_EQ(UnlockCompleteItem::itemNo(), 13);
    EXPECT_EQ(item->time(), 0);
    EXPECT_FLOAT_EQ(item->amount(), 1);
    EXPECT_EQ(store->keys(), keysBefore);
    EXPECT_FALSE(shown(item->claimbtn.get()));
    EXPECT_TRUE(shown(item->cancelbtn.get()));
    EXPECT_FLOAT_EQ(slider(), 1);
}

TEST_F(ProgressUnlockItemTest, ShippedTableHoldsThirteenItemsInUnlockOrder) {
    const auto rows = scenes::loadItemTable();
    ASSERT_EQ(rows.size(), 13u) << "the garage grants parts for the item numbers 1 to 13";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].name);
        if (k > 0) {
            EXPECT_GT(rows[k].levelReqired, rows[k - 1].levelReqired);
        }
        // Indexing both lists by k relies on the builder keeping the order of the table, which the
        // name check below confirms.
        EXPECT_TRUE(item->cUpgrade[k].itemImg.has_value()) << "every item has a picture";
        EXPECT_EQ(item->cUpgrade[k].itemName, rows[k].name);
    }
    EXPECT_LE(rows.back().levelReqired, 30) << "the last item must be reachable with the thirty levels";
}

// Every key the garage's free-part grant of an item row should have set.
std::vector<std::string> grantedKeys(const scenes::ItemGrant& g) {
    if (g.part == "Body") return {ProfileKeys::bodyPurchased(g.bike, g.level)};
    if (g.part == "Engine") return {ProfileKeys::enginePurchased(g.bike, g.level)};
    if (g.part == "Ffork") return {ProfileKeys::fforkPurchased(g.bike, g.level)};
    if (g.part == "Rfork") return {ProfileKeys::rforkPurchased(g.bike, g.level)};
    // Any part name other than the four above ends up here, and the row's own level is ignored:
    // four parts at levels 0 to 3 make 16 keys.
    std::vector<std::string> all;
    for (int level = 0; level < 4; ++level)
        for (auto key : {ProfileKeys::bodyPurchased, ProfileKeys::enginePurchased, ProfileKeys::fforkPurchased,
                         ProfileKeys::rforkPurchased})
            all.push_back(key(g.bike, level));
    return all;
}

// Plays the whole table in one profile, without resets, so an item number that slips by one shows
// up as a missing part.
TEST_F(ProgressUnlockItemTest, EachClaimedItemIsThePartTheGarageGrants) {
    const auto rows = scenes::loadItemTable();
    MainmenuController garage;  // only its grant, which touches nothing but the profile
    std::size_t claimed = 0;
    int showings = 0;
    // The limit of 100 keeps the loop from running forever if claim never appears.
    while (claimed < rows.size() && showings < 100) {
        show();
        ++showings;
        // Read before hiding, because shown() asks whether the button is active in the hierarchy
        // and would be false afterwards.
        const bool claim = shown(item->claimbtn.get());
        hide();
        if (!claim) continue;
        SCOPED_TRACE(rows[claimed].name);
        // The number has already moved on when claim is offered: claiming row 0 leaves 1, and the
        // garage grant below depends on that.
        EXPECT_EQ(UnlockCompleteItem::itemNo(), static_cast<int>(claimed) + 1);
        garage.UpgradesUnlockFree();  // what the upgrade screen does when it opens
        for (const std::string& key : grantedKeys(rows[claimed].grants))
            EXPECT_EQ(store->getInt(key), 1) << key << " is not granted for this item";
        ++claimed;
    }
    EXPECT_EQ(claimed, rows.size());
    // Items take two or three showings, so 13 of them reach 30 with nine two-step items (18) and
    // four three-step ones (12). Changing a level in the table can change this total.
    EXPECT_EQ(showings, 30) << "the whole table takes one first completion of each of the thirty levels";
}

}  // namespace
