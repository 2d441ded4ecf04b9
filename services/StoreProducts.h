#pragma once
// The products the game sells, by their store ids, with the titles the store's purchase sheet
// shows. The ads manager hands the list to the store when it starts; the menu's purchase
// buttons and the remove-ads pop-up buy them by id.
#include <vector>

#include "sdk/TestStore.h"

namespace StoreProducts {

inline constexpr const char* kRemoveAds = "com.tarnu.removeads";
inline constexpr const char* kBagOfCoins = "com.tarnu.bagofcoins";
inline constexpr const char* kCrateOfCoins = "com.tarnu.crateofcoins";
inline constexpr const char* kTruckloadOfCoins = "com.tarnu.truckloadofcoins";
inline constexpr const char* kUnlockAll = "com.tarnu.unlockall";
// What the remove-ads pop-up buys: the same grant as kRemoveAds under its own id.
inline constexpr const char* kRemoveAdsOffer = "remove_ads";

// Coins are spent and bought again; remove-ads and unlock-all are owned for good (restored).
std::vector<sdk::Store::Product> all();

}  // namespace StoreProducts
