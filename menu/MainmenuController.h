#pragma once
// MainmenuController: runs the menu scene. It owns the list of full-screen menu screens and
// switches between them (one active at a time), writes the screen title, shows cash, rank and
// the player's name, runs the first-run name entry, the music switch, exit and web links, the
// purchase buttons and their grants, the cash reward for a video advert, and the two bulk
// ownership grants. Screens of the garage, versus and selection reach it through Instance.
//
// Profile accessors: a property P is read with P() and written with P(value); each forwards to
// profile/Profile.h, one read or one write of the key named beside it at the moment of the call
// (no caching, no bounds). Cash and MultiplayerLvl are class-wide; the others are members that
// never touch the object. Code outside the menu reads the profile through Profile directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/StoreProducts.h"

// The menu's screen numbers; the controller's `screen` list is laid out to match.
struct ScreenIndex {
    std::int32_t mainmenuScreen = 0;
    std::int32_t levelScreen = 1;
    std::int32_t loadingScreen = 2;
    std::int32_t settingScreen = 3;
    std::int32_t exitScreen = 4;
    std::int32_t stageScreen = 5;
    std::int32_t bikeStore = 6;
    std::int32_t BikeUpgrade = 7;
    std::int32_t playerStats = 8;
    std::int32_t inappsScreen = 9;
    std::int32_t modeScreen = 10;
    std::int32_t multiplayerScreen = 11;
    std::int32_t versesScreen = 12;
};

class MainmenuController : public engine::Component {
public:
    // The live menu controller, or nullptr outside the menu scene.
    inline static MainmenuController* Instance = nullptr;

    // Product identifiers of the purchase buttons.
    static constexpr const char* kRemoveAdsSku = StoreProducts::kRemoveAds;
    static constexpr const char* kBagOfCoinsSku = StoreProducts::kBagOfCoins;
    static constexpr const char* kCrateOfCoinsSku = StoreProducts::kCrateOfCoins;
    static constexpr const char* kTruckloadOfCoinsSku = StoreProducts::kTruckloadOfCoins;
    static constexpr const char* kUnlockAllSku = StoreProducts::kUnlockAll;
    // Cash on a first run, until a name is confirmed.
    static constexpr std::int32_t kFirstRunCash = 500;
    static constexpr std::int32_t kVideoCash = 100;
    static constexpr float kNamePanelDelay = 2.0f;  // seconds after the menu opens
    static constexpr float kPopUpDelay = 1.5f;
    static constexpr const char* kDefaultName = "mad max";

    // ---- scene-set ----
    std::vector<engine::Ref<engine::GameObject>> screen;
    engine::Ref<engine::GameObject> noCashScreen, dailyReward, popUp;
    engine::Ref<engine::Text> screenNameText, mainCoin, CashCount;
    engine::Ref<engine::GameObject> sound;  // carries the music's audio source
    engine::Ref<engine::GameObject> onButton, offButton;
    ScreenIndex screenIndex;
    engine::Ref<engine::Image> playerProgress;
    engine::Ref<engine::Text> rank, myText, inputText;
    engine::Ref<engine::GameObject> namePanel;
    engine::Ref<engine::AudioSource> click;
    engine::Ref<engine::Text> myName;
    engine::Ref<engine::GameObject> RestorePurchase;
    // The restore panel's text, which tells what the store gave back.
    engine::Ref<engine::Text> restoreMessage;
    // The remove-ads offer's button, shown while adverts are not removed.
    engine::Ref<engine::GameObject> removeAdsOffer;
    // Web links: the store's web address (details and developer pages), the maker's developer
    // name on the store, and the site that holds the privacy policy.
    std::string storeAddress = "https://play.google.com";
    std::string developerName = "Tarnu";
    std::string siteAddress = "https://tarnugames.blogspot.com";

    // Set once the welcome-back pop-up has shown in this launch (it shows once a launch, and
    // only while a daily reward is waiting).
    inline static bool welcomeShown = false;
    // The welcome-back pop-up would show if the menu opened now.
    bool welcomeWanted() const;

    // Quits the application; the app fills it in (without it a quit is only logged).
    inline static std::function<void()> quitApplication;

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- screens ----
    void ClickSound();
    void OpenScreen(int index);
    void OpenMainmenuScreen();
    void OpenLevelScreen();
    void OpenLoadingScreen();
    void OpenSettingScreen();
    void OpenExitScreen();
    void OpenStagesScreen();
    void OpenBikeScreen();
    void OpenBikeUpgrades();
    void OpenPlayerStats();
    void OpenInapps();
    void OpenModes();
    void OpenMultiplayerScreen();
    void OpenVersesScreen();
    void StageIndex(int index);
    void MultiPlayer();
    // The index of the one active screen, or -1 when none (or more than one) is active.
    int activeScreen() const;

    // ---- overlays ----
    void OpenNocashScreen();
    void CloseNocashScreen();
    void OpenRewardScreen();
    void Openpop();
    void ClosePopup();
    void ShowNamePanel();
    void Done();
    void OnRestorePurchase();
    void OnCloseRestore();
    // The restore panel's button: asks the store for what this player owns for good and grants it again.
    void RestorePurchases();
    // RATE US: the rate-us pop-up, or once the player has rated, the store page itself.
    void RateUs();
    // The remove-ads offer's button: the remove-ads pop-up.
    void OfferRemoveAds();

    // ---- cash, music, exit, links ----
    void AddCash(std::int32_t reward);
    void ShowVideoForCash();
    void SoundOff();
    void SoundOn();
    void OnExit();
    void OnMoreGames();
    void OnPrivacyPolicy();
    void OnRateUs();
    std::string moreGamesUrl() const;
    std::string privacyPolicyUrl() const;
    std::string rateUsUrl() const;

    // ---- purchases and grants ----
    void Removeads();
    void BagOfcoins();
    void CrateOfCoins();
    void TruckloadOfCoins();
    void UnlockAll();
    void UnlockAllItems();
    void UpgradesUnlockFree();
    // What a bought (or restored) product grants, by its store id; `live` is the menu, when one lives.
    static void grant(const std::string& sku, MainmenuController* live);

    // ---- profile accessors ----
    static std::int32_t Cash();                        // "Cash"
    static void Cash(std::int32_t value);
    static std::int32_t MultiplayerLvl();              // "Multiplayer"
    static void MultiplayerLvl(std::int32_t value);

    std::int32_t Stage() const;                        // "Stage" (a GameMode value)
    void Stage(std::int32_t value);
    std::int32_t mode() const;                         // "Modes"
    void mode(std::int32_t value);
    std::int32_t DesertLevel() const;                  // "Desert_No"
    void DesertLevel(std::int32_t value);
    std::int32_t SnowLevel() const;                    // "Snow_No"
    void SnowLevel(std::int32_t value);
    std::int32_t ShipLevel() const;                    // "Ship_No"
    void ShipLevel(std::int32_t value);
    std::int32_t TotalFail() const;                    // "Failed"
    void TotalFail(std::int32_t value);
    std::int32_t TotalLvlPlayed() const;               // "LevelPlayed"
    void TotalLvlPlayed(std::int32_t value);

private:
    // Puts the music and the switch's faces in the given state (no click, nothing stored).
    void showMusic(bool on);
    void title(const char* text);
    void event(const char* name);
    void refreshCash();
    void purchase(const char* sku);
    void refreshOffers();
    // Adds to the cash, through the live menu's AddCash (refreshing its texts) when there is one.
    static void payCash(MainmenuController* live, std::int32_t amount);
    void open(const std::string& url);
};
