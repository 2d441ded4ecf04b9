#pragma once
// The store SDK's stand-in, the purchase-side twin of the test adverts: a test store that
// charges nothing and answers as a phone's store does, later, on the main loop.
//
// A purchase shows a sheet over the whole game, labelled "TEST PURCHASE - nothing is charged",
// with the product's title, the price the game gives and two buttons, "TestStoreBuy" and
// "TestStoreCancel". The game is paused while the sheet covers it. Cancel answers Cancelled on
// the next frame; Buy closes the sheet and the store answers after the settings' latency (real
// seconds; the game runs on meanwhile), Purchased, or Failed ("Payment declined") as the failure
// rate says. Products that are not consumable are remembered once bought, in "store-purchases"
// in the data folder (in memory while no data folder is set), as a store account keeps them,
// and restorePurchases answers them again, also for a fresh profile.
//
// Settings (AdSettings::store, the "store" entry of ad-settings.json and FLIPSIDE_STORE_*):
// whether the store can be reached, who answers the sheet (the player, or the sheet itself with
// Buy or Cancel), the failure rate and the latency.
#include <functional>
#include <string>
#include <vector>

namespace sdk::Store {

struct Product {
    std::string id;
    std::string title;       // what the sheet shows
    bool consumable = true;  // false: owned for good and restored
};

enum class Outcome { Purchased, Cancelled, Failed };

struct Answer {
    std::string productId;
    Outcome outcome = Outcome::Failed;
    std::string error;  // for Failed
};

inline constexpr const char* kPurchasesFileName = "store-purchases";
inline constexpr const char* kUnavailable = "Store unavailable";
inline constexpr const char* kDeclined = "Payment declined";
inline constexpr const char* kBusy = "Another purchase is on screen";
inline constexpr const char* kSheetLabel = "TEST PURCHASE - nothing is charged";

// The products the game sells. An id the store does not know shows as itself, consumable.
void setProducts(std::vector<Product> products);
const Product* product(const std::string& id);

// Shows the sheet for `productId` at `price`; `done` hears the answer on the main loop, never
// before purchase returns. An unreachable store fails at once, without a sheet.
void purchase(const std::string& productId, const std::string& price, std::function<void(Answer)> done);

// The ids of the non-consumable products this player bought, on the main loop; `reached` is
// false (and the list empty) when the store cannot be reached.
void restorePurchases(std::function<void(bool reached, std::vector<std::string> owned)> done);

bool sheetShowing();
// A new run: the sheet goes, answers not yet given are dropped; bought products stay.
void clearSession();
// Forgets the bought products too.
void forgetPurchases();

}  // namespace sdk::Store
