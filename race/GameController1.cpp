/*
 * Runs a race scene: Start sets up the bike, the level and a versus opponent, Update turns the
 * remaining distances into progress bars, and the button handlers pause, reset, leave or pay
 * bonuses. The stage, chosen level, cash and rank live in the profile, which is how one race hands
 * them to the next, while the level object and starting distances are kept here. Rewarded videos
 * answer later through callbacks. The reset answer only raises forreset, and the next Update swaps
 * the bike.
 */
#include "race/GameController1.h"

#include <algorithm>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "menu/MainmenuController.h"
#include "profile/LevelEvents.h"
#include "profile/Profile.h"
#include "profile/ProfileKeys.h"
#include "profile/SoundSetting.h"
#include "profile/VersusTiers.h"
#include "race/WorldRank.h"
#include "ride/CheckPoints.h"
#include "ride/Checkpoint.h"
#include "ride/Motorcycle_Controller.h"
#include "services/AdsManager.h"

using namespace engine;

Ref<GameController1> GameController1::instance;
static const engine::ClassSlot instanceSlot("GameController1::instance", GameController1::instance);

std::int32_t GameController1::FrontFlips() { return Profile::FrontFlips(); }
void GameController1::FrontFlips(std::int32_t value) { Profile::FrontFlips(value); }
std::int32_t GameController1::BackFlips() { return Profile::BackFlips(); }
void GameController1::BackFlips(std::int32_t value) { Profile::BackFlips(value); }
std::int32_t GameController1::Rank() { return Profile::Rank(); }
void GameController1::Rank(std::int32_t value) { Profile::Rank(value); }
std::int32_t GameController1::TotalXp() { return Profile::XP(); }
void GameController1::TotalXp(std::int32_t value) { Profile::XP(value); }

namespace {

// A scene may leave a panel unset. The call then does nothing, so the handlers need no check of
// their own.
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void interstitialIfPresent() {
    if (AdsManager::Instance) AdsManager::Instance->Intersitial();
}

// A level event's name is empty in a versus race, which sends none.
void sendEvent(const std::string& name) {
    if (!name.empty() && AdsManager::Instance) AdsManager::Instance->CustomEvent(name);
}

void setFog(bool on, Color color) {
    RenderSettings& look = RenderSettings::current();
    look.fog = on;
    // Turning the fog off leaves the last colour in the settings.
    if (on) look.fogColor = color;
}

// A tier without a fee counts as 0 after a warning, so Rematch then lets a balance of 0 or more
// through.
std::int32_t tierFee() {
    const int tier = Profile::Multiplayer();
    const std::optional<std::int32_t> fee = VersusTiers::fee(tier);
    if (!fee) Debug::logWarning("no fee for versus tier " + std::to_string(tier));
    return fee.value_or(0);
}

}  // namespace

// The upper bound is not drawn: tier 1 gives 6, 7 or 8. The negative low of an unknown tier is
// also what ends the loop in versusTierOf, so the tiers with a range must be numbered from 0
// without a gap.
GameController1::DrawRange GameController1::versusDrawRange(std::int32_t tier) {
    switch (tier) {
        case 0: return {0, 5};
        case 1: return {6, 9};
        case 2: return {10, 13};
        case 3: return {14, 17};
        default: return {-1, -1};
    }
}

std::int32_t GameController1::versusTierOf(int index) {
    // Index 7 is outside tier 0's 0 to 4 and inside tier 1's 6 to 8, so the answer is 1.
    for (std::int32_t tier = 0; versusDrawRange(tier).low >= 0; ++tier)
        if (index >= versusDrawRange(tier).low && index < versusDrawRange(tier).high) return tier;
    return -1;
}

GameObject* GameController1::levelAt(const std::vector<Ref<GameObject>>& levels, int index) const {
    // Indexes count from 0 and the warning from 1: index 20 in a list of 20 is reported as number
    // 21. An unset entry is treated like one out of range, and callers must expect null for both.
    if (index < 0 || index >= static_cast<int>(levels.size()) || !levels[index]) {
        Debug::logWarning("GameController1: no level object number " + std::to_string(index + 1));
        return nullptr;
    }
    return levels[index].get();
}

// Moves the position only; the bike keeps its rotation. With no bike or no point, nothing moves.
void GameController1::placeAt(const Ref<GameObject>& bike, Transform* point) {
    if (bike && point) bike->transform()->setPosition(point->position());
}

// ---------------------------------------------------------------- race start

void GameController1::Start() {
    // PauseButton sets the scale to 0, and HomeButton and Replay leave without restoring it, so a
    // race begins by setting it itself.
    Time::setTimeScale(1);
    if (Checkpoint::moto.valid()) {
        // The controller's own position is provisional: the bike moves to the level's start point
        // below, and stays here only when there is no such point.
        playerBike = Checkpoint::moto.instantiate(transform()->position(), Quaternion::identity());
    } else {
        Debug::logWarning("GameController1: no bike template chosen");
    }
    // The bike's second child is the part that is measured and that carries the engine sound. A
    // bike with fewer children leaves body empty, which makes its distance 0.
    body = playerBike && playerBike->transform()->childCount() > 1 ? playerBike->transform()->getChild(1)->gameObject()
                                                                  : nullptr;
    aiBody = bikeAI && bikeAI->transform()->childCount() > 1 ? bikeAI->transform()->getChild(1)->gameObject() : nullptr;
    show(controlPanel, true);

    // A level's first child is its start point and its second the finish that distanceToFinish
    // measures to, so the order of a level object's children matters.
    auto startPoint = [](GameObject* level) { return level && level->transform()->childCount() > 0 ? level->transform()->getChild(0) : nullptr; };
    // The index is that of the versus level, so aiBikepos must run parallel to multiplayerLevel.
    // Without an entry the opponent is still shown, but stays where the scene put it.
    auto placeOpponent = [this](int index) {
        show(bikeAI, true);
        if (index >= 0 && index < static_cast<int>(aiBikepos.size())) placeAt(bikeAI, aiBikepos[index].get());
        if (aiProgress) aiProgress->gameObject()->setActive(true);
        if (startCountdown) startCountdown->Begin();
    };

    if (Test) {
        // The scene gives the test level counted from 1; the arrays count from 0.
        testLevel = testLevel - 1;
        // The order must follow the stage numbers, since stageOf(currentMode) is the index into
        // this list.
        const std::vector<Ref<GameObject>>* levels[] = {&desertLevels, &snowLevels, &shipLevels, &multiplayerLevel};
        GameObject* level = levelAt(*levels[stageOf(currentMode)], testLevel);
        if (level) level->setActive(true);
        placeAt(playerBike, startPoint(level));
        switch (currentMode) {
            case mode::Desert:
            case mode::Ship: setFog(false, snowFog); break;
            case mode::Snow: setFog(true, snowFog); break;
            case mode::Multiplayer: placeOpponent(testLevel); break;
        }
    } else {
        const int stage = Profile::Stage();
        if (isEnvironment(stage)) {
            // Indexed by stage number as well. isEnvironment has already kept the versus stage
            // out, so it has no entry here.
            const std::vector<Ref<GameObject>>* levels[] = {&desertLevels, &snowLevels, &shipLevels};
            levelno = Profile::chosenLevel(stage);
            currentLevelobj = levelAt(*levels[stage], levelno);
            if (currentLevelobj) currentLevelobj->setActive(true);
            placeAt(playerBike, startPoint(currentLevelobj.get()));
            setFog(stage == 1, snowFog);
            if (replay) replay->gameObject()->setActive(true);
            sendEvent(LevelEvents::start(stage, levelno));
            // Counts starts, not finishes, and a replayed level counts again. Versus races are
            // left out.
            Profile::LevelPlayed(Profile::LevelPlayed() + 1);
        } else if (stage == stageOf(mode::Multiplayer)) {
            // Only levels that were built can be drawn: a range with gaps draws among the others.
            const DrawRange range = versusDrawRange(Profile::Multiplayer());
            std::vector<int> drawable;
            // For a tier without a range both bounds are -1: the loop starts at 0, ends at once,
            // and mylvl keeps its value.
            for (int i = std::max(range.low, 0); i < range.high && i < static_cast<int>(multiplayerLevel.size()); ++i)
                if (multiplayerLevel[i]) drawable.push_back(i);
            // The draw picks a place in the list, not a level number: with only 6 and 8 built,
            // drawing place 1 gives level 8.
            if (!drawable.empty()) mylvl = drawable[Random::range(0, static_cast<int>(drawable.size()))];
            Debug::log("myLvl " + std::to_string(mylvl));
            currentLevelobj = levelAt(multiplayerLevel, mylvl);
            if (currentLevelobj) currentLevelobj->setActive(true);
            placeAt(playerBike, startPoint(currentLevelobj.get()));
            placeOpponent(mylvl);
            if (replay) replay->gameObject()->setActive(false);
        }
    }

    // Also counted from 0. The level events, NextButton and the finish's reward read this copy,
    // while the label adds 1, so index 4 reads "Level No: 5".
    currentLevel = levelno;
    finalObj = currentLevelobj;
    if (levelNo) levelNo->text = "Level No: " + std::to_string(levelno + 1);
    if (nextButton) nextButton->interactable = true;

    // Taken after both bikes stand at their start points, because these distances are the zero
    // mark of the progress bars. Measured earlier, they would belong to the spawn position.
    totalDistance = distanceToFinish(body);
    aiDisctance = distanceToFinish(aiBody);
    isReset = false;
    Debug::log("TotalLvlPlayed " + std::to_string(Profile::LevelPlayed()));
    if (AdsManager::Instance) AdsManager::Instance->CanvasObj = canvas;
    // Needs body, set above, to find the engine sound. The stored settings are applied here, not
    // written.
    showSound(SoundSetting::soundOn());
    showMusic(SoundSetting::musicOn());
}

// ---------------------------------------------------------------- every frame

float GameController1::distanceToFinish(const Ref<GameObject>& bikeBody) const {
    // Without a level there is no finish to measure to; the bar then stays empty.
    if (!bikeBody || !finalObj || finalObj->transform()->childCount() < 2) return 0;
    // A straight line, not the length of the track, so the bar can fall back where the course
    // turns away from the finish.
    return distance(bikeBody->transform()->position(), finalObj->transform()->getChild(1)->position());
}

namespace {
// The share of the starting distance already covered: from 200 with 150 left, -50 / -200 gives
// 0.25. Riding back behind the start would give a negative share, which is held at 0. A total of 0
// means nothing could be measured and must not reach the division.
float progressOf(float current, float total) {
    if (total == 0) return 0;
    return Mathf::clamp((current - total) / (0 - total), 0.0f, 1.0f);
}
}  // namespace

void GameController1::LevelProgress() {
    currentDistance = distanceToFinish(body);
    if (progress) progress->setValue(progressOf(currentDistance, totalDistance));
}

void GameController1::AILevelProgress() {
    aiCureentdistance = distanceToFinish(aiBody);
    if (aiProgress) aiProgress->setValue(progressOf(aiCureentdistance, aiDisctance));
}

void GameController1::Update() {
    LevelProgress();
    // The swap waits for this point instead of happening inside the video's callback.
    if (forreset) resetBike();
    if (Profile::Stage() == stageOf(mode::Multiplayer)) AILevelProgress();
}

// ---------------------------------------------------------------- reset after a crash

void GameController1::YesReset() {
    // Sent when the offer is accepted, before the video's outcome is known, so it does not count
    // completed resets.
    sendEvent(LevelEvents::reset(Profile::Stage(), currentLevel));
    if (!AdsManager::Instance) return;
    // The video may end after this scene is gone. The captured Ref can be tested then, where a
    // plain this could not.
    Ref<GameController1> self = this;
    AdsManager::Instance->Rewarded([self](bool rewarded) {
        if (self) self->onResetVideo(rewarded);
    });
}

void GameController1::onResetVideo(bool rewarded) {
    if (!rewarded) return;  // the offer stays open
    forreset = true;
    if (AdsManager::Instance)
        AdsManager::Instance->ShowPopUp("Reset Bike", "Reset Bike", "Claim", "Yes", "Your bike have reset, play and enjoy");
}

void GameController1::resetBike() {
    show(resetPanel, false);
    if (playerBike) destroy(playerBike.get());
    // Must come before newBike is read, which is the bike this controller follows from here on.
    Checkpoint::Reset();
    playerBike = Checkpoint::newBike;
    // Taken again because the old body went with the destroyed bike; the progress bar and the
    // sound switch both work through it. totalDistance stays as it was, so the bar still counts
    // from the original start.
    body = playerBike && playerBike->transform()->childCount() > 1 ? playerBike->transform()->getChild(1)->gameObject()
                                                                  : nullptr;
    // Without this, every following Update would destroy and replace the bike again.
    forreset = false;
}

bool GameController1::canRespawnAtCheckpoint() const {
    // forreset rules out the time between a granted reset and the swap in Update, when a respawn
    // would meet a bike about to be destroyed.
    return isReset && !forreset && !(levelFail && levelFail->activeSelf()) && CheckPoints::instance &&
           CheckPoints::instance->bikePos;
}

void GameController1::NoReset() {
    show(resetPanel, false);
    show(inappPop, true);
    show(levelFail, true);
    interstitialIfPresent();
    // Turning the offer down is what reports the level as failed; the crash itself sends nothing
    // from here.
    sendEvent(LevelEvents::failed(Profile::Stage(), currentLevel));
}

// ---------------------------------------------------------------- leaving the race

void GameController1::PauseButton() {
    interstitialIfPresent();
    Time::setTimeScale(0);
    show(pauseScreen, true);
}

void GameController1::ResumeButton() {
    Time::setTimeScale(1);
    show(pauseScreen, false);
}

void GameController1::HomeButton() {
    interstitialIfPresent();
    show(loading, true);
    SceneManager::loadSceneAsync("MainMenu");
}

void GameController1::Replay() {
    interstitialIfPresent();
    // The profile's chosen level is left alone, so the next race's Start picks the same level
    // again.
    SceneManager::loadScene(1);
}

void GameController1::Rematch() {
    // Only checks that the balance covers the fee, and an equal amount passes; nothing is taken
    // here.
    if (Profile::Cash() < tierFee()) {
        show(noCash, true);
        return;
    }
    SceneManager::loadScene(1);
}

void GameController1::NextButton() {
    interstitialIfPresent();
    const int stage = Profile::Stage();
    // Stored before the scene loads, because the next race's Start reads its level from the
    // profile. currentLevel still holds the level just played, and the comparisons below use that.
    Profile::chosenLevel(stage, Profile::chosenLevel(stage) + 1);  // a versus race has none
    // Sizes become last indexes: ten levels give 9.
    const int lastDesert = static_cast<int>(desertLevels.size()) - 1;
    const int lastSnow = static_cast<int>(snowLevels.size()) - 1;
    const int lastShip = static_cast<int>(shipLevels.size()) - 1;
    // Reaching the end of the Desert or Snow array opens the next environment, whichever
    // environment was played.
    if (currentLevel >= lastDesert || currentLevel >= lastSnow) {
        Profile::Modes(Profile::Modes() + 1);
        SceneManager::loadSceneAsync(0);
    } else if (currentLevel >= lastShip) {
        SceneManager::loadSceneAsync(0);
    } else {
        currentLevel = currentLevel + 1;
        SceneManager::loadSceneAsync("Gameplay");
    }
    // The loads above are asynchronous, so the button stays on screen for a while; a second press
    // would advance the chosen level again. Start enables it for the next race.
    if (nextButton) nextButton->interactable = false;
}

// ---------------------------------------------------------------- rewarded bonuses

void GameController1::closeAllPanels() {
    // Leaves inappPop, DoubleRewardPopUp and the result panels alone. A handler that wants one of
    // those closed does it itself, as onFreeCashVideo does.
    show(pauseScreen, false);
    show(worldRank, false);
    show(unlockPopup, false);
    show(controlPanel, false);
}

// Both bonuses ask for a rewarded video and hand its answer to `answer` on this controller,
// if it still lives then; without an ads manager the answer is no.
void GameController1::rewardedBonus(void (GameController1::*answer)(bool rewarded)) {
    Ref<GameController1> self = this;
    // Here the answer runs before this method returns; with a video it comes later, from the
    // callback.
    if (!AdsManager::Instance) return (this->*answer)(false);
    AdsManager::Instance->Rewarded([self, answer](bool rewarded) {
        if (self) (self.get()->*answer)(rewarded);
    });
}

void GameController1::showNoVideo() {
    // Serves both bonuses, and a refused video as well as a missing ads manager.
    show(DoubleRewardPopUp, true);
    if (Title) Title->text = "No Internet";
    if (Message) Message->text = "Please Check Your Internet Connection.";
}

void GameController1::OnFreeCash() { rewardedBonus(&GameController1::onFreeCashVideo); }

void GameController1::onFreeCashVideo(bool rewarded) {
    if (!rewarded) return showNoVideo();
    show(DoubleRewardPopUp, true);
    Profile::Cash(Profile::Cash() + kFreeCash);
    sendEvent("Dbl_RWD_FreeCash");
    CloseRankScreen();
    closeAllPanels();
    show(inappPop, false);
}

void GameController1::OnDoubleReward() { rewardedBonus(&GameController1::onDoubleRewardVideo); }

void GameController1::onDoubleRewardVideo(bool rewarded) {
    if (!rewarded) return showNoVideo();
    // Grows with the rank: rank 3 pays 3 * 1000 = 3000, and rank 0 pays nothing.
    Profile::Cash(Profile::Cash() + Rank() * kDoubleRewardPerRank);
    show(worldRank, false);
    show(DoubleRewardPopUp, true);
    sendEvent("Dbl_RWD_RankUP");
    closeAllPanels();
}

// ---------------------------------------------------------------- small operations

void GameController1::CloseUnlockPopup() {
    show(unlockPopup, false);
    // One rank for each closing, even when the experience would cover more: rank 2 with 250
    // becomes rank 3 with 150, and the rest waits for the next closing.
    if (TotalXp() >= kXpPerRank) {
        // The rank, the experience spent on it and the rank panel's cash land in one write.
        const std::int32_t rank = Rank() + 1;
        std::vector<PrefEntry> rankUp = {{std::string(ProfileKeys::Rank), rank},
                                         {std::string(ProfileKeys::XP), TotalXp() - kXpPerRank}};
        // (A panel already up is not shown again, so it pays nothing, as before.)
        WorldRank* panel = worldRank && !worldRank->activeSelf() ? worldRank->getComponent<WorldRank>() : nullptr;
        // Uses the new rank, so going from 2 to 3 pays three times kRewardPerRank.
        if (panel) rankUp.push_back({std::string(ProfileKeys::Cash), Profile::Cash() + rank * WorldRank::kRewardPerRank});
        if (!Prefs::setAll(rankUp)) Debug::logError("the rank-up could not be saved");
        // Set before the panel is shown, so the panel already finds it when it comes up.
        if (panel) panel->rewardSaved = true;
        show(worldRank, true);
    }
}

void GameController1::CloseRankScreen() { show(worldRank, false); }

// Closes the bonus pop-up too, so one handler can serve the close buttons of both.
void GameController1::CloseNoCash() {
    show(noCash, false);
    show(DoubleRewardPopUp, false);
}

void GameController1::OpenInAppPopup() { show(inappPop, true); }
void GameController1::CloseInappPopup() { show(inappPop, false); }

void GameController1::UnlockAllGame() {
    if (MainmenuController::Instance) return MainmenuController::Instance->UnlockAll();
    // A race has no live menu: the unlock is bought all the same, so the button is never dead.
    if (AdsManager::Instance)
        AdsManager::Instance->IAP(MainmenuController::kUnlockAllSku, [](bool bought) {
            if (bought) MainmenuController::grant(MainmenuController::kUnlockAllSku, nullptr);
        });
}

void GameController1::showSound(bool on) {
    // The bike's own engine sound: the player bike's frame carries it, also before its first frame.
    AudioSource* engine = body ? body->getComponent<AudioSource>() : nullptr;
    if (!engine)
        if (Motorcycle_Controller* bike = Motorcycle_Controller::instance.get()) engine = bike->audioSource.get();
    // Touched only when the state differs. The buttons below follow the setting even when no
    // engine sound was found.
    if (engine && engine->enabled() != on) engine->setEnabled(on);
    show(offButton, !on);
    show(onButton, on);
}

void GameController1::showMusic(bool on) {
    // The music source sits on the sound object, apart from the bike, so the two switches work
    // independently.
    if (sound)
        if (auto* music = sound->getComponent<AudioSource>(); music && music->enabled() != on) music->setEnabled(on);
    show(musicOff, !on);
    show(musicOn, on);
}

void GameController1::SoundOff() {
    // Stored as well as applied, because the next race's Start takes its state from the setting.
    // The other three switches work the same way.
    SoundSetting::setSoundOn(false);
    showSound(false);
}

void GameController1::SoundOn() {
    SoundSetting::setSoundOn(true);
    showSound(true);
}

void GameController1::MusicOff() {
    SoundSetting::setMusicOn(false);
    showMusic(false);
}

void GameController1::MusicOn() {
    SoundSetting::setMusicOn(true);
    showMusic(true);
}

void GameController1::CrowdSound() {
    if (crowd) crowd->play();
}

void GameController1::CrowdOff() {
    if (crowd) crowd->pause();
}
