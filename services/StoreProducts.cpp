/*
 * Builds the product list afresh on each call, with the flag true for the three coin packs and
 * false for what is owned for good.
 */
#include "services/StoreProducts.h"

namespace StoreProducts {

std::vector<sdk::Store::Product> all() {
    return {
        {kBagOfCoins, "Bag of coins: 5000 cash", true},
        {kCrateOfCoins, "Crate of coins: 10000 cash", true},
        {kTruckloadOfCoins, "Truckload of coins: 50000 cash", true},
        {kRemoveAds, "Remove ads", false},
        {kUnlockAll, "Unlock all: every bike, part and level, no adverts", false},
        {kRemoveAdsOffer, "Remove ads", false},
    };
}

}  // namespace StoreProducts
