/*
 * Switches the menu's screens and overlays, keeps the cash, music and offer displays in step with
 * the profile, and pays out videos and purchases. Button handlers mostly play the click, set the
 * title, send an event and then call OpenScreen, which leaves one screen of the list active.
 * Lasting state sits in the profile and preferences, so the labels are redrawn from there after a
 * change. Videos, purchases and restores are answered later through the ads manager, possibly
 * after this menu has gone; their callbacks therefore hold a Ref and fall back to plain profile
 * writes.
 */
#include "menu/MainmenuController.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "garage/StoreCamera.h"
#include "menu/DailyRewardPanel.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"
#include "profile/SoundSetting.h"
#include "profile/Stage.h"
#include "race/LevelComplete.h"
#include "ride/StopAI.h"
#include "sdk/Platform.h"
#include "services/AdsManager.h"

using engine::Prefs;

static const engine::ClassSlot InstanceSlot("MainmenuController::Instance", MainmenuController::Instance);
static const engine::ClassSlot welcomeShownSlot("MainmenuController::welcomeShown", MainmenuController::welcomeShown);
static const engine::ClassSlot quitApplicationSlot("MainmenuController::quitApplication", MainmenuController::quitApplication);

namespace {

// Scene references may be left unset. This helper and setText skip an empty one, so the handlers
// need no test of their own.
void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Ownership is a preference set to 1, not a count, so granting something already owned changes
// nothing.
void own(const std::string& key) { Prefs::setInt(key, 1); }

// Every part of one bike, index by index, in the order the free-part table uses.
void ownWholeBike(int bike) {
    // Four kinds of part at levels 0 to 3 make 16 keys for a bike. The key of the bike itself is
    // not among them; a caller that gives the bike must set it too.
    for (int level = 0; level < 4; ++level) {
        own(ProfileKeys::enginePurchased(bike, level));
        own(ProfileKeys::bodyPurchased(bike, level));
        own(ProfileKeys::fforkPurchased(bike, level));
        own(ProfileKeys::rforkPurchased(bike, level));
    }
}

// What UnlockAllItems grants: every bike with all its parts, every environment, every level.
void ownEverything() {
    // Four bikes with 16 part keys and one bike key each: 68 ownership keys in all.
    for (int bike = 0; bike < 4; ++bike) {
        own(ProfileKeys::bikePurchased(bike));
        ownWholeBike(bike);
    }
    Profile::Modes(2);
    Profile::Desert_Unlock(10);
    Profile::Snow_Unlock(10);
    Profile::Ship_Unlock(10);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void MainmenuController::Awake() { Instance = this; }

void MainmenuController::OnDestroy() {
    // When a new menu has woken before the old one is destroyed, Instance already points at the
    // new one and must not be cleared.
    if (Instance == this) Instance = nullptr;
}

void MainmenuController::OnEnable() {
    StoreCamera::isMove = false;  // the garage camera glides back to its showroom pose
    // ShowName stays 0 until Done stores 1. Until then each enabling sets the cash to the
    // first-run sum, without adding to it, and schedules the name panel again.
    if (Profile::ShowName() == 0) {
        Cash(kFirstRunCash);
        invoke("ShowNamePanel", kNamePanelDelay, [this] { ShowNamePanel(); });
    } else {
        // A returning player is welcomed back once a launch, when a daily reward waits: the
        // pop-up points at it, so with nothing to claim (or already seen) it would only be in
        // the way on every return from a race.
        invoke("Openpop", kPopUpDelay, [this] {
            // Asked when the delay has run out, not when it is set, so a reward claimed in the
            // meantime no longer brings up the pop-up.
            if (!welcomeWanted()) return;
            welcomeShown = true;
            Openpop();
        });
    }
    setText(myText, Profile::Name());
    // The time scale is global and outlives a scene change; the menu must not run at a scale left
    // behind by a race.
    engine::Time::setTimeScale(1);
    // Puts the screen numbers back to the defaults of ScreenIndex, replacing any other values the
    // object was given, before the first one is used.
    screenIndex = ScreenIndex{};
    OpenScreen(screenIndex.mainmenuScreen);
    refreshCash();
    setText(rank, std::to_string(Profile::Rank()));
    // Both instances may be absent, and their flags are lowered only where there is one.
    if (LevelComplete::instance) LevelComplete::instance->player = false;
    if (StopAI::instance) StopAI::instance->stop = false;
    refreshOffers();
}

// The remove-ads pop-up buys through the ads manager, so the offer follows the flag as it changes.
void MainmenuController::Update() { refreshOffers(); }

void MainmenuController::refreshOffers() {
    if (!removeAdsOffer) return;
    // With no ads manager the adverts count as not removed, so the offer stays visible.
    const bool removed = AdsManager::Instance && AdsManager::Instance->RemoveAds();
    // Equal values mean the offer is in the wrong state: visible though removed (true, true) or
    // hidden though not (false, false). Only then is it switched, so the call from Update costs no
    // more than a comparison on most frames.
    if (removeAdsOffer->activeSelf() == removed) removeAdsOffer->setActive(!removed);
}

void MainmenuController::Start() {
    // Adding 0 leaves the balance alone and only redraws the cash labels.
    AddCash(0);
    showMusic(SoundSetting::musicOn());  // the player's last choice, also after a restart
    if (AdsManager::Instance) AdsManager::Instance->CanvasObj = gameObject();
}

// ---------------------------------------------------------------- screens

void MainmenuController::ClickSound() {
    if (click) click->play();
}

void MainmenuController::OpenScreen(int index) {
    // An empty slot still counts in the numbering, so the later screens keep their index. An index
    // outside the list closes every screen.
    for (std::size_t i = 0; i < screen.size(); ++i) setActive(screen[i], static_cast<int>(i) == index);
}

// Gives an index only when exactly one screen is active: with 2 alone it is 2, with 2 and 5 it is
// -1, the same as with none.
int MainmenuController::activeScreen() const {
    int found = -1;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (!screen[i] || !screen[i]->activeSelf()) continue;
        if (found >= 0) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

// Openers that do not call this, such as those of the loading, exit and statistics screens, leave
// the previous title in the text.
void MainmenuController::title(const char* text) { setText(screenNameText, text); }

void MainmenuController::event(const char* name) {
    if (AdsManager::Instance) AdsManager::Instance->CustomEvent(name);
}

void MainmenuController::OpenMainmenuScreen() {
    ClickSound();
    title("main menu");
    event("OnMainMenu");
    OpenScreen(screenIndex.mainmenuScreen);
}

void MainmenuController::OpenLevelScreen() {
    ClickSound();
    title("levels");
    event("OnLevelScreen");
    OpenScreen(screenIndex.levelScreen);
}

void MainmenuController::OpenLoadingScreen() {
    ClickSound();
    // The interstitial is asked for before the loading screen is opened. Without a manager the
    // screen opens just the same.
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
    OpenScreen(screenIndex.loadingScreen);
}

void MainmenuController::OpenSettingScreen() {
    ClickSound();
    title("setting");
    OpenScreen(screenIndex.settingScreen);
}

void MainmenuController::OpenExitScreen() {
    ClickSound();
    OpenScreen(screenIndex.exitScreen);
}

void MainmenuController::OpenStagesScreen() {
    ClickSound();
    title("stages");
    event("OnStagesScreen");
    OpenScreen(screenIndex.stageScreen);
}

// The ads manager lives for the whole run, so the garage and statistics events go out
// without the presence test of the other screens; with no manager there is nobody to send to.
void MainmenuController::OpenBikeScreen() {
    ClickSound();
    title("bikes");
    OpenScreen(screenIndex.bikeStore);
    StoreCamera::isMove = false;
    event("OnBikeStore");
}

void MainmenuController::OpenBikeUpgrades() {
    ClickSound();
    title("upgrades");
    OpenScreen(screenIndex.BikeUpgrade);
    event("OnBikeStore");
}

void MainmenuController::OpenPlayerStats() {
    ClickSound();
    OpenScreen(screenIndex.playerStats);
    event("OnPlayerStats");
}

void MainmenuController::OpenInapps() {
    ClickSound();
    title("inapp store");
    OpenScreen(screenIndex.inappsScreen);
}

void MainmenuController::OpenModes() {
    ClickSound();
    title("modes");
    OpenScreen(screenIndex.modeScreen);
}

void MainmenuController::OpenMultiplayerScreen() {
    ClickSound();
    title("multiplayer");
    OpenScreen(screenIndex.multiplayerScreen);
}

void MainmenuController::OpenVersesScreen() {
    ClickSound();
    title("verses");
    OpenScreen(screenIndex.versesScreen);
}

void MainmenuController::StageIndex(int index) {
    ClickSound();
    title("levels");
    // Must come before the level screen opens, since LevelSelection reads the stored stage as it
    // is enabled and picks its panel by it.
    Stage(index);
    OpenScreen(screenIndex.levelScreen);
}

// Versus has no level buttons, so this goes from storing the stage straight to the loading screen.
void MainmenuController::MultiPlayer() {
    Stage(stageOf(GameMode::Multiplayer));
    OpenScreen(screenIndex.loadingScreen);
}

// ---------------------------------------------------------------- overlays

void MainmenuController::OpenNocashScreen() { setActive(noCashScreen, true); }

void MainmenuController::CloseNocashScreen() {
    ClickSound();
    setActive(noCashScreen, false);
}

void MainmenuController::OpenRewardScreen() {
    ClickSound();
    setActive(dailyReward, true);
}

bool MainmenuController::welcomeWanted() const {
    // No overlay object, or one without the panel component, means there is no reward to point at
    // and so no welcome.
    const DailyRewardPanel* panel = dailyReward ? dailyReward->getComponent<DailyRewardPanel>() : nullptr;
    return !welcomeShown && panel && panel->rewardWaiting();
}

void MainmenuController::Openpop() { setActive(popUp, true); }
void MainmenuController::ClosePopup() { setActive(popUp, false); }

void MainmenuController::ShowNamePanel() {
    ClickSound();
    setActive(namePanel, true);
}

void MainmenuController::Done() {
    ClickSound();
    // A missing input field counts as nothing typed. Only the empty string gets the default name;
    // blanks are taken as a name.
    const std::string typed = inputText ? inputText->text : std::string();
    if (typed.empty()) {
        setText(myText, kDefaultName);
    } else {
        setText(myText, typed);
        setText(myName, typed);
    }
    // Saves what the label now shows. Without a label the same choice is made again from the typed
    // text, so the name stored is the same either way.
    Profile::Name(myText ? myText->text : (typed.empty() ? kDefaultName : typed));
    // Ends the first run: the next OnEnable no longer resets the cash or asks for a name.
    Profile::ShowName(1);
    setActive(namePanel, false);
}

void MainmenuController::OnRestorePurchase() { setActive(RestorePurchase, true); }
void MainmenuController::OnCloseRestore() { setActive(RestorePurchase, false); }

// ---------------------------------------------------------------- cash, music, exit, links

void MainmenuController::refreshCash() {
    // Read back from the profile, so the new balance must be stored before this is called, as
    // AddCash does.
    const std::string cash = std::to_string(Cash());
    setText(mainCoin, cash);
    setText(CashCount, cash);
}

void MainmenuController::AddCash(std::int32_t reward) {
    Cash(Cash() + reward);
    refreshCash();
}

void MainmenuController::ShowVideoForCash() {
    ClickSound();
    if (!AdsManager::Instance) return;
    // The answer may come when this object is gone. The Ref then tests as empty, where a captured
    // this would dangle.
    engine::Ref<MainmenuController> self(this);
    AdsManager::Instance->Rewarded([self](bool earned) {
        if (!earned) {
            // No video could be played: the player hears so instead of nothing happening.
            if (self && AdsManager::Instance) AdsManager::Instance->ShowNoVideoPopUp("Free Cash");
            return;
        }
        // Paid before the pop-up and without depending on it, so an earned reward is not lost with
        // the menu.
        payCash(self.get(), kVideoCash);
        // The pop-up belongs on the menu; an answer arriving after the menu closed only pays.
        if (self && AdsManager::Instance)
            AdsManager::Instance->ShowPopUp("Free Cash", "Free Cash", "Claim", "Yes", "You have been rewarded 100 coins");
    });
}

namespace {
engine::AudioSource* musicSource(const engine::Ref<engine::GameObject>& sound) {
    return sound ? sound->getComponent<engine::AudioSource>() : nullptr;
}
}  // namespace

void MainmenuController::showMusic(bool on) {
    // Touches the source only when its state differs, so showing the state it already has leaves
    // the music undisturbed. One of the two buttons is shown and the other hidden, even when there
    // is no music source.
    if (engine::AudioSource* music = musicSource(sound); music && music->enabled() != on) music->setEnabled(on);
    setActive(onButton, on);
    setActive(offButton, !on);
}

void MainmenuController::SoundOff() {
    ClickSound();
    // Saved as well as shown, because Start sets the music from the saved choice each time the
    // menu is loaded.
    SoundSetting::setMusicOn(false);
    showMusic(false);
}

void MainmenuController::SoundOn() {
    ClickSound();
    SoundSetting::setMusicOn(true);
    showMusic(true);
}

void MainmenuController::OnExit() {
    ClickSound();
    // Quitting goes through a replaceable hook; with none set the request is only logged. The Exit
    // event is sent after either.
    if (quitApplication) quitApplication();
    else engine::Debug::log("quit requested");
    event("Exit");
}

void MainmenuController::open(const std::string& url) {
    // A page that does not open leaves just a warning in the log; the player gets no message.
    if (!sdk::Platform::openUrl(url)) engine::Debug::logWarning("could not open " + url);
}

std::string MainmenuController::moreGamesUrl() const {
    return storeAddress + "/store/apps/developer?id=" + developerName;
}
std::string MainmenuController::privacyPolicyUrl() const { return siteAddress + "/2021/12/privacy-policy.html"; }
std::string MainmenuController::rateUsUrl() const {
    // Uses the running application's own identifier, so the link follows the package it is built
    // into.
    return storeAddress + "/store/apps/details?id=" + sdk::Platform::applicationIdentifier();
}

void MainmenuController::OnMoreGames() {
    ClickSound();
    open(moreGamesUrl());
}

void MainmenuController::OnPrivacyPolicy() {
    ClickSound();
    open(privacyPolicyUrl());
}

void MainmenuController::OnRateUs() {
    ClickSound();
    open(rateUsUrl());
}

void MainmenuController::RateUs() {
    // The pop-up shows nothing once the player has rated: the button then opens the page itself.
    if (!AdsManager::Instance || Prefs::getString(ProfileKeys::RateUsClicked) == "true") return OnRateUs();
    ClickSound();
    AdsManager::Instance->ShowRateUsPopUp();
}

void MainmenuController::OfferRemoveAds() {
    ClickSound();
    if (AdsManager::Instance) AdsManager::Instance->ShowRemoveAdsPopUp();
}

// ---------------------------------------------------------------- purchases and grants

// The grant runs only for a completed purchase. An answer may come after the menu scene has
// gone (the handler waits in the ads manager): the player still gets what was paid for, and
// the grant is handed no controller, so it never writes through a dead one.
void MainmenuController::purchase(const char* sku) {
    if (!AdsManager::Instance) return;
    engine::Ref<MainmenuController> self(this);
    // A copy of the text, because the callback may run long after this call and must not depend on
    // the caller's pointer.
    const std::string product = sku;
    AdsManager::Instance->IAP(sku, [self, product](bool completed) {
        if (completed) grant(product, self.get());
    });
}

// Both ways end with the same balance. A live menu redraws its labels as well; with null there are
// none to redraw.
void MainmenuController::payCash(MainmenuController* live, std::int32_t amount) {
    if (live) live->AddCash(amount);
    else Cash(Cash() + amount);
}

namespace {
void removeAdverts() {
    // Without an ads manager there is nothing to hold the flag, and the call does nothing.
    if (AdsManager::Instance) AdsManager::Instance->RemoveAds(true);
}
}  // namespace

// Maps a product to what it gives. Cash products add to the balance: the crate turns 300 into
// 10300. Two product names remove the adverts, and unlocking everything does so too. An unknown
// name is logged and grants nothing. Purchases and restores both come through here, so a new
// product needs its branch in this one place.
void MainmenuController::grant(const std::string& sku, MainmenuController* live) {
    if (sku == kRemoveAdsSku || sku == StoreProducts::kRemoveAdsOffer) {
        removeAdverts();
    } else if (sku == kBagOfCoinsSku) {
        payCash(live, 5000);
    } else if (sku == kCrateOfCoinsSku) {
        payCash(live, 10000);
    } else if (sku == kTruckloadOfCoinsSku) {
        payCash(live, 50000);
    } else if (sku == kUnlockAllSku) {
        ownEverything();  // profile writes only: no live menu needed
        removeAdverts();
        if (live) live->refreshCash();
    } else {
        engine::Debug::logWarning("no grant for the product " + sku);
    }
    // Hides the remove-ads offer at once instead of at the next Update.
    if (live) live->refreshOffers();
}

void MainmenuController::Removeads() { purchase(kRemoveAdsSku); }
void MainmenuController::BagOfcoins() { purchase(kBagOfCoinsSku); }
void MainmenuController::CrateOfCoins() { purchase(kCrateOfCoinsSku); }
void MainmenuController::TruckloadOfCoins() { purchase(kTruckloadOfCoinsSku); }
void MainmenuController::UnlockAll() { purchase(kUnlockAllSku); }

void MainmenuController::RestorePurchases() {
    ClickSound();
    if (!AdsManager::Instance) return;
    setText(restoreMessage, "Asking the store...");
    engine::Ref<MainmenuController> self(this);
    // The grants run even if the menu has closed meanwhile; self is needed only for the message at
    // the end.
    AdsManager::Instance->RestorePurchases([self](bool reached, std::vector<std::string> owned) {
        std::string restored;
        for (const std::string& sku : owned) {
            grant(sku, self.get());
            const sdk::Store::Product* product = sdk::Store::product(sku);
            // A product the store's table does not know is listed by its identifier.
            const std::string title = product ? product->title : sku;
            // A title already in the text is not added again, so two owned products sharing a
            // title are both granted but named once.
            if (restored.find(title) == std::string::npos) restored += (restored.empty() ? "" : ", ") + title;
        }
        if (!self) return;
        // Tested first: an unreachable store may also leave the list empty, and the player would
        // then be told that nothing was bought.
        if (!reached) setText(self->restoreMessage, "The store could not be reached. Try again later.");
        else if (restored.empty()) setText(self->restoreMessage, "Nothing to restore: this account has bought nothing to keep.");
        else setText(self->restoreMessage, "Restored: " + restored + ".");
    });
}

// The same items as the unlock-all purchase gives, but with no purchase and without removing the
// adverts.
void MainmenuController::UnlockAllItems() { ownEverything(); }

// Gives the free part that belongs to the profile's item number. Item 1 is the level 1 body of
// bike 0, and item 5 all 16 parts of that bike. Items 10 and 11 give the same part, so the later
// one adds nothing. Parts only: the bike's own purchase key is not set here. Numbers outside 1 to
// 13 give nothing.
void MainmenuController::UpgradesUnlockFree() {
    switch (Profile::ItemNo()) {
        case 1: own(ProfileKeys::bodyPurchased(0, 1)); break;
        case 2: own(ProfileKeys::enginePurchased(0, 1)); break;
        case 3: own(ProfileKeys::bodyPurchased(0, 2)); break;
        case 4: own(ProfileKeys::enginePurchased(0, 2)); break;
        case 5: ownWholeBike(0); break;
        case 6: own(ProfileKeys::bodyPurchased(1, 1)); break;
        case 7: own(ProfileKeys::enginePurchased(1, 1)); break;
        case 8: own(ProfileKeys::enginePurchased(1, 2)); break;
        case 9: ownWholeBike(1); break;
        case 10:
        case 11: own(ProfileKeys::bodyPurchased(2, 1)); break;
        case 12: ownWholeBike(2); break;
        case 13: ownWholeBike(3); break;
        default: break;
    }
}

// ---------------------------------------------------------------- profile accessors

std::int32_t MainmenuController::Cash() { return Profile::Cash(); }
// In these pairs the form without an argument reads and the one with an argument writes. Nothing
// is cached in the controller, so a value changed elsewhere in the profile is seen at the next
// read.
void MainmenuController::Cash(std::int32_t value) { Profile::Cash(value); }
std::int32_t MainmenuController::MultiplayerLvl() { return Profile::Multiplayer(); }
void MainmenuController::MultiplayerLvl(std::int32_t value) { Profile::Multiplayer(value); }

std::int32_t MainmenuController::Stage() const { return Profile::Stage(); }
void MainmenuController::Stage(std::int32_t value) { Profile::Stage(value); }
std::int32_t MainmenuController::mode() const { return Profile::Modes(); }
void MainmenuController::mode(std::int32_t value) { Profile::Modes(value); }
// This is the level number chosen for the stage, not the unlock count, which ownEverything writes
// under a separate profile entry. The snow and ship pairs work alike.
std::int32_t MainmenuController::DesertLevel() const { return Profile::Desert_No(); }
void MainmenuController::DesertLevel(std::int32_t value) { Profile::Desert_No(value); }
std::int32_t MainmenuController::SnowLevel() const { return Profile::Snow_No(); }
void MainmenuController::SnowLevel(std::int32_t value) { Profile::Snow_No(value); }
std::int32_t MainmenuController::ShipLevel() const { return Profile::Ship_No(); }
void MainmenuController::ShipLevel(std::int32_t value) { Profile::Ship_No(value); }
std::int32_t MainmenuController::TotalFail() const { return Profile::Failed(); }
void MainmenuController::TotalFail(std::int32_t value) { Profile::Failed(value); }
std::int32_t MainmenuController::TotalLvlPlayed() const { return Profile::LevelPlayed(); }
void MainmenuController::TotalLvlPlayed(std::int32_t value) { Profile::LevelPlayed(value); }
