/*
 * Builds the composite preference keys by joining text pieces and decimal numbers. Most functions
 * only name their pieces for sum() and join(); the level records go through levelKey(), which
 * gives an empty key for a stage without levels. Nothing here touches the store.
 */
#include "profile/ProfileKeys.h"

#include <cstdint>
#include <initializer_list>

namespace ProfileKeys {
namespace {

// The decimal text of the sum of `parts`. Ints summed in 64 bits cannot overflow.
std::string sum(std::initializer_list<int> parts) {
    std::int64_t total = 0;
    for (const int part : parts) total += part;
    return std::to_string(total);
}

std::string join(std::initializer_list<std::string_view> pieces) {
    std::string key;
    for (const std::string_view piece : pieces) key += piece;
    return key;
}

// "Desert_3_" for Desert level index 2; empty for a stage without levels.
std::string levelPrefix(int stage, int levelIndex) {
    static constexpr std::string_view kEnvironments[] = {"Desert", "Snow", "Ship"};
    // Guards the array index below; the empty text also tells callers that the stage keeps no
    // records.
    if (stage < 0 || stage > 2) return "";
    return join({kEnvironments[stage], "_", sum({levelIndex, 1}), "_"});
}

std::string levelKey(int stage, int levelIndex, std::string_view record) {
    const std::string prefix = levelPrefix(stage, levelIndex);
    // Adding the record name to an empty prefix would give a plain "BestTime", one key shared by
    // all stages without levels.
    return prefix.empty() ? prefix : prefix + std::string(record);
}

}  // namespace

std::string bestTime(int stage, int levelIndex) { return levelKey(stage, levelIndex, "BestTime"); }
std::string bestFlips(int stage, int levelIndex) { return levelKey(stage, levelIndex, "BestFlips"); }
std::string medal(int stage, int levelIndex) { return levelKey(stage, levelIndex, "Medal"); }

std::string bikePurchased(int bike) { return join({"Bike", sum({bike}), "Purchased"}); }

// Bike and level stay separate pieces here, so ownership keys do not collide: bike 1, body level 2
// is "1Body2Purchased", while bike 2, level 1 is "2Body1Purchased".
std::string bodyPurchased(int bike, int level) { return join({sum({bike}), "Body", sum({level}), "Purchased"}); }
std::string enginePurchased(int bike, int level) { return join({sum({bike}), "Engine", sum({level}), "Purchased"}); }
std::string fforkPurchased(int bike, int level) { return join({sum({bike}), "Ffork", sum({level}), "Purchased"}); }
std::string rforkPurchased(int bike, int level) { return join({sum({bike}), "Rfork", sum({level}), "Purchased"}); }
std::string wheelPurchased(int level) { return join({"Wheel", sum({level}), "Purchased"}); }

// The spellings are part of the stored text, so bringing them into line would lose the fitted
// levels.
std::string bikeUpGradeBody(int bike) { return join({"Bike_", sum({bike}), "_UpGrade_Body"}); }
std::string bikeUpgradeEngine(int bike) { return join({"Bike_", sum({bike}), "_Upgrade_Engine"}); }
std::string bikeUpgradeFrontFork(int bike) { return join({"Bike_", sum({bike}), "_Upgrade_FrontFork"}); }
std::string bikeUpgradeRareFork(int bike) { return join({"Bike_", sum({bike}), "_Upgrade_RareFork"}); }

// Price and bike are added: 500 on bike 2 gives "502Body_Price", the same key as 501 on bike 1.
// The first number must stay the catalogue price, since passing a changed price would lead to
// another key.
std::string bodyPrice(int catalogPrice, int bike) { return join({sum({catalogPrice, bike}), "Body_Price"}); }
std::string enginePrice(int catalogPrice, int bike) { return join({sum({catalogPrice, bike}), "Engine_Price"}); }
std::string frontForkPrice(int catalogPrice, int bike) { return join({sum({catalogPrice, bike}), "Front_Fork"}); }
std::string rareForkPrice(int catalogPrice, int bike) { return join({sum({catalogPrice, bike}), "Rare_Fork"}); }

// All three numbers go into one sum: bike 1, type 2, level 3 gives "6Discount", and so does any
// other trio that adds up to 6.
std::string discount(int bike, int upgradeType, int level) {
    return join({sum({bike, upgradeType, level}), "Discount"});
}

}  // namespace ProfileKeys
