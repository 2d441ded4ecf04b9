// Composite profile keys: numbers summed first, written in decimal, joined without separators.
#include <gtest/gtest.h>

#include <climits>

#include "profile/ProfileKeys.h"

namespace {

struct KeyCase {
    const char* rule;
    std::string built;
    const char* expected;
};

TEST(ProfileKeysTest, CompositeKeysFollowTheBuildingRule) {
    const KeyCase cases[] = {
        // The worked examples of the profile format.
        {"bike 2 owned", ProfileKeys::bikePurchased(2), "Bike2Purchased"},
        {"bike 0 engine level 3 owned", ProfileKeys::enginePurchased(0, 3), "0Engine3Purchased"},
        {"bike 1 fitted body", ProfileKeys::bikeUpGradeBody(1), "Bike_1_UpGrade_Body"},
        {"body priced 2500 on bike 1", ProfileKeys::bodyPrice(2500, 1), "2501Body_Price"},
        {"bike 1, front fork, level 1", ProfileKeys::discount(1, 2, 1), "4Discount"},
        // The other part kinds and their spellings.
        {"body level owned", ProfileKeys::bodyPurchased(3, 2), "3Body2Purchased"},
        {"front fork level owned", ProfileKeys::fforkPurchased(1, 4), "1Ffork4Purchased"},
        {"rear fork level owned", ProfileKeys::rforkPurchased(12, 0), "12Rfork0Purchased"},
        {"wheel set owned", ProfileKeys::wheelPurchased(5), "Wheel5Purchased"},
        {"fitted engine", ProfileKeys::bikeUpgradeEngine(3), "Bike_3_Upgrade_Engine"},
        {"fitted front fork", ProfileKeys::bikeUpgradeFrontFork(0), "Bike_0_Upgrade_FrontFork"},
        {"fitted rear fork", ProfileKeys::bikeUpgradeRareFork(2), "Bike_2_Upgrade_RareFork"},
        {"engine price", ProfileKeys::enginePrice(1200, 3), "1203Engine_Price"},
        {"front fork price", ProfileKeys::frontForkPrice(800, 0), "800Front_Fork"},
        {"rear fork price", ProfileKeys::rareForkPrice(0, 2), "2Rare_Fork"},
        // Several numbers, one decimal integer: no digit concatenation.
        {"bike 10 level 10 discount", ProfileKeys::discount(10, 4, 10), "24Discount"},
        {"bike 10 price 5", ProfileKeys::bodyPrice(5, 10), "15Body_Price"},
        // Negative numbers get a minus sign and nothing else.
        {"negative bike", ProfileKeys::bikePurchased(-1), "Bike-1Purchased"},
        {"negative sum", ProfileKeys::discount(-5, 1, 1), "-3Discount"},
        {"negative level", ProfileKeys::wheelPurchased(-7), "Wheel-7Purchased"},
        // Sums past the 32-bit range are written as the true sum.
        {"price sum above 32 bits", ProfileKeys::bodyPrice(INT_MAX, INT_MAX), "4294967294Body_Price"},
        {"discount sum below 32 bits", ProfileKeys::discount(INT_MIN, INT_MIN, -1), "-4294967297Discount"},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(c.built, c.expected) << c.rule;
}

TEST(ProfileKeysTest, GarageCombinationsThatShareAKey) {
    // A discount taken on one of these shows on the others.
    EXPECT_EQ(ProfileKeys::discount(1, 0, 0), "1Discount");  // bike 1, body, level 0
    EXPECT_EQ(ProfileKeys::discount(0, 1, 0), "1Discount");  // bike 0, engine, level 0
    EXPECT_EQ(ProfileKeys::discount(0, 0, 1), "1Discount");  // bike 0, body, level 1
    // Catalogue price 999 on bike 1 and 1000 on bike 0 share one price.
    EXPECT_EQ(ProfileKeys::bodyPrice(999, 1), "1000Body_Price");
    EXPECT_EQ(ProfileKeys::bodyPrice(1000, 0), "1000Body_Price");
}

}  // namespace
