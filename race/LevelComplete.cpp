#include "race/LevelComplete.h"

#include <algorithm>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "menu/MainmenuController.h"
#include "menu/Multiplayer.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "ride/StopAI.h"
#include "ride/Motorcycle_Controller.h"
#include "ride/SmoothFollow.h"
#include "services/AdsManager.h"

using namespace engine;

Ref<LevelComplete> LevelComplete::instance;
static const engine::ClassSlot instanceSlot("LevelComplete::instance", LevelComplete::instance);

namespace {


MainmenuController& profile() {
    static MainmenuController accessors;
    return accessors;
}

void show(const Ref<GameObject>& o) {
    if (o) o->setActive(true);
}

void interstitialIfPresent() {
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
}

std::string_view unlockKey(int stage) {
    return stage == 0 ? ProfileKeys::Desert_Unlock : stage == 1 ? ProfileKeys::Snow_Unlock : ProfileKeys::Ship_Unlock;
}

}  // namespace

void LevelComplete::Awake() {
    instance = this;
    alreadyPlayed = false;
}

void LevelComplete::OnTriggerEnter(Collider* other) {
    if (!other || other->gameObject()->tag() != "Player") return;
    // A second tagged part of the same bike must not pay the reward again.
    if (finished_) return;
    finished_ = true;
    cahngeCam = true;
    player = true;
    invokeRepeating("speed", 0.5f, 0.5f, [this] {
        const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
        speed = std::max(0.0f, 0.5f * (bike ? bike->speed : 0.0f));
    });
    const int stage = profile().Stage();
    const GameController1* race = GameController1::instance.get();
    const int level = race ? race->currentLevel : 0;
    alreadyPlayed = stage >= 0 && stage <= 2 && level < Prefs::getInt(unlockKey(stage));
    versus_ = stage == GameController1::stageOf(GameController1::mode::Multiplayer);
    if (versus_) {
        startSequence("ResultWait", ResultWait());
    } else {
        startSequence("WaitForUnlockItem", WaitForUnlockItem());
        // The whole reward is saved now, in one write; the panels show it as they come.
        payEnvironmentReward();
        startSequence("showCompleteScreen", showCompleteScreen());
    }
}

Sequence LevelComplete::WaitForUnlockItem() {
    if (alreadyPlayed) co_return;
    co_await wait(kItemPopupDelay);
    showItemPopup();
}

void LevelComplete::showItemPopup() {
    if (itemShown_ || alreadyPlayed) return;
    itemShown_ = true;
    // The pop-up takes its step towards the next item when it is shown.
    if (GameController1* race = GameController1::instance.get()) show(race->unlockPopup);
}

Sequence LevelComplete::showCompleteScreen() {
    co_await wait(kFireworksDelay);
    show(fireParticle);
    if (GameController1* race = GameController1::instance.get()) race->CrowdSound();
    co_await wait(kCompletePanelDelay);
    GameController1* race = GameController1::instance.get();
    if (!race) co_return;
    race->CrowdOff();
    interstitialIfPresent();
    show(race->inappPop);
    show(race->levelComplete);
    showEnvironmentReward();
}

// The finish's cash, experience and next-level unlock land in the profile together or not at
// all: a game killed between them would otherwise keep the experience and lose the cash.
void LevelComplete::payEnvironmentReward() {
    if (paid_) return;
    paid_ = true;
    const GameController1* race = GameController1::instance.get();
    const int level = race ? race->currentLevel : 0;
    myreward = (level + 1) * kRewardPerLevel;
    std::vector<PrefEntry> reward = {
        {std::string(ProfileKeys::XP), GameController1::TotalXp() + kXpPerFinish},
        {std::string(ProfileKeys::Cash), MainmenuController::Cash() + myreward},
    };
    const int stage = profile().Stage();
    if (stage >= 0 && stage <= 2 && Prefs::getInt(unlockKey(stage)) <= level) {
        const int played = stage == 0 ? profile().DesertLevel() : stage == 1 ? profile().SnowLevel() : profile().ShipLevel();
        reward.push_back({std::string(unlockKey(stage)), played + 1});
    }
    if (!Prefs::setAll(reward)) Debug::logError("the reward of this finish could not be saved");
}

void LevelComplete::showEnvironmentReward() {
    if (rewardShown_) return;
    rewardShown_ = true;
    GameController1* race = GameController1::instance.get();
    const int level = race ? race->currentLevel : 0;
    if (race && race->levelReward) race->levelReward->text = std::to_string(myreward);
    Debug::log("Level Reward " + std::to_string(myreward));
    const int stage = profile().Stage();
    if (stage < 0 || stage > 2) return;
    static const char* const kPrefix[] = {"DT_lvl_", "SN_lvl_", "Ship_lvl_"};
    if (AdsManager::Instance) AdsManager::Instance->CustomEvent(kPrefix[stage] + std::to_string(level + 1) + "CM");
}

Sequence LevelComplete::ResultWait() {
    GameController1* race = GameController1::instance.get();
    const bool lost = StopAI::opponentStoppedFirst() && player;
    if (race) {
        const Ref<AudioSource>& sound = lost ? race->gameLose : race->gameWin;
        if (sound) sound->play();
    }
    co_await wait(kVersusAdDelay);
    interstitialIfPresent();
    co_await wait(kVersusPanelDelay);
    race = GameController1::instance.get();
    if (!race) co_return;
    if (StopAI::opponentStoppedFirst() && player) {
        show(race->inappPop);
        show(race->youLose);
        co_return;
    }
    if (race->gameWin) race->gameWin->pause();
    show(race->inappPop);
    show(race->youWin);
    payVersusPrize();
}

void LevelComplete::payVersusPrize() {
    if (paid_ || (StopAI::opponentStoppedFirst() && player)) return;
    paid_ = true;
    const Multiplayer* tiers = Multiplayer::instance;
    const int tier = MainmenuController::MultiplayerLvl();
    const std::int32_t fee =
        tiers && tier >= 0 && tier < static_cast<int>(tiers->mData.size()) ? tiers->mData[tier].fee : 0;
    const std::int32_t prize = 2 * fee;
    MainmenuController::Cash(MainmenuController::Cash() + prize);
    GameController1* race = GameController1::instance.get();
    if (race && race->multiplayerReward) race->multiplayerReward->text = std::to_string(prize);
}

void LevelComplete::OnSceneUnloading() {
    if (!finished_) return;
    if (versus_) {  // the race that finished, whatever the profile holds by now
        payVersusPrize();
        return;
    }
    showItemPopup();
    payEnvironmentReward();
    showEnvironmentReward();  // the completion event goes out even when the panel never showed
}

void LevelComplete::Update() {
    if (!cahngeCam) return;
    camSpeed += kCamGlidePerSecond * Time::deltaTime();
    if (SmoothFollow* cam = SmoothFollow::instace.get())
        cam->pos = cam->pos + Mathf::clamp(camSpeed, 0.0f, 1.0f) * (wantedPos - cam->pos);
}
