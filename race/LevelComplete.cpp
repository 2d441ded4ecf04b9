/*
 * Turns the player's arrival at the finish into one payout and the matching result panels.
 * OnTriggerEnter settles whether the race is versus or not, and sequences then wait out the
 * delays, looking the race controller up again after them because it may be gone. An environment
 * reward is saved at once, a versus prize only with its panel. OnSceneUnloading makes up for
 * whatever has not happened yet, and the paid_, itemShown_ and rewardShown_ flags keep a step from
 * running twice.
 */
#include "race/LevelComplete.h"

#include <algorithm>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "profile/LevelEvents.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"
#include "profile/Stage.h"
#include "profile/VersusTiers.h"
#include "race/GameController1.h"
#include "ride/StopAI.h"
#include "ride/Motorcycle_Controller.h"
#include "ride/SmoothFollow.h"
#include "services/AdsManager.h"

using namespace engine;

Ref<LevelComplete> LevelComplete::instance;
static const engine::ClassSlot instanceSlot("LevelComplete::instance", LevelComplete::instance);

namespace {



void show(const Ref<GameObject>& o) {
    if (o) o->setActive(true);
}

void interstitialIfPresent() {
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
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
    // A finish that pays nothing still starts the camera glide through cahngeCam, but goes no
    // further.
    if (!paysOut) return;
    // Samples half the bike's speed twice a second: 40 gives 20. Rolling backwards or having no
    // bike gives 0.
    invokeRepeating("speed", 0.5f, 0.5f, [this] {
        const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
        speed = std::max(0.0f, 0.5f * (bike ? bike->speed : 0.0f));
    });
    const int stage = Profile::Stage();
    const GameController1* race = GameController1::instance.get();
    const int level = race ? race->currentLevel : 0;
    // Must be read before payEnvironmentReward raises the unlocked count, or a first finish would
    // look like a repeat. With 3 unlocked, indexes 0 to 2 count as played and index 3 does not.
    alreadyPlayed = isEnvironment(stage) && level < Profile::unlockedLevels(stage);
    versus_ = stage == stageOf(GameMode::Multiplayer);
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
    // A repeated level earns no step towards the next item, though its cash and experience are
    // still paid.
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
    // Fetched anew after the wait; a pointer kept from before it could belong to a controller that
    // no longer exists.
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
    // The level counts from 0, so index 4 pays five times kRewardPerLevel.
    myreward = (level + 1) * kRewardPerLevel;
    std::vector<PrefEntry> reward = {
        {std::string(ProfileKeys::XP), Profile::XP() + kXpPerFinish},
        {std::string(ProfileKeys::Cash), Profile::Cash() + myreward},
    };
    const int stage = Profile::Stage();
    // Only a level at the edge of what is unlocked moves that edge: with 4 unlocked, finishing
    // index 4 stores 5. Finishing index 2 adds no entry, so a replay cannot lower the count.
    if (isEnvironment(stage) && Profile::unlockedLevels(stage) <= level)
        reward.push_back({std::string(Profile::unlockedLevelsKey(stage)), Profile::chosenLevel(stage) + 1});
    if (!Prefs::setAll(reward)) Debug::logError("the reward of this finish could not be saved");
}

void LevelComplete::showEnvironmentReward() {
    if (rewardShown_) return;
    rewardShown_ = true;
    GameController1* race = GameController1::instance.get();
    const int level = race ? race->currentLevel : 0;
    // myreward is filled in by payEnvironmentReward, which has to run first on both paths that
    // lead here.
    if (race && race->levelReward) race->levelReward->text = std::to_string(myreward);
    Debug::log("Level Reward " + std::to_string(myreward));
    const std::string event = LevelEvents::complete(Profile::Stage(), level);
    if (!event.empty() && AdsManager::Instance) AdsManager::Instance->CustomEvent(event);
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
    // Ends the winning sound, started before the waits, as the panel appears.
    if (race->gameWin) race->gameWin->pause();
    show(race->inappPop);
    show(race->youWin);
    payVersusPrize();
}

void LevelComplete::payVersusPrize() {
    // Repeats the test made in ResultWait because OnSceneUnloading calls this directly, and a lost
    // race must not pay there either.
    if (paid_ || (StopAI::opponentStoppedFirst() && player)) return;
    paid_ = true;
    // Twice the tier's fee: a fee of 500 pays 1000. A tier without a fee pays 0.
    const std::int32_t prize = 2 * VersusTiers::fee(Profile::Multiplayer()).value_or(0);
    Profile::Cash(Profile::Cash() + prize);
    GameController1* race = GameController1::instance.get();
    if (race && race->multiplayerReward) race->multiplayerReward->text = std::to_string(prize);
}

void LevelComplete::OnSceneUnloading() {
    // Leaving before the panels appear still pays, but only after the finish was crossed.
    if (!finished_ || !paysOut) return;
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
    // The growing value is the share of the remaining gap covered in a frame: at 0.25 a gap of 8
    // shrinks by 2. Held at 1, it puts the camera exactly on wantedPos instead of past it.
    camSpeed += kCamGlidePerSecond * Time::deltaTime();
    if (SmoothFollow* cam = SmoothFollow::instace.get())
        cam->pos = cam->pos + Mathf::clamp(camSpeed, 0.0f, 1.0f) * (wantedPos - cam->pos);
}
