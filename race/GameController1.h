#pragma once
// GameController1: the race scene's controller. Before the first frame it reads the chosen
// environment and level from the profile, activates that level, places the player's bike at
// its start point, sets the fog and, in a versus race, places the opponent. Every frame it
// shows how far the player (and the opponent) have come towards the finish. It owns the race
// screen's panels and the handlers of its buttons.
//
// Profile accessors: a property P is read with P() and written with P(value); each call is
// exactly one read or one write of the key named beside it, with no caching and no bounds.
// They forward to profile/Profile.h, which code outside the race reads directly.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "profile/Stage.h"
#include "race/RaceCountdown.h"

class GameController1 : public engine::Component {
public:
    // The game mode, stored as the profile's "Stage" (profile/Stage.h). Scoped, so its names
    // stay clear of the class names they share (the versus screen's Multiplayer); compare with
    // GameController1::stageOf().
    using mode = GameMode;

    // The live race controller.
    static engine::Ref<GameController1> instance;

    engine::Ref<engine::Button> replay;
    engine::Ref<engine::GameObject> playerBike, body;
    engine::Ref<engine::GameObject> bikeAI, aiBody;
    engine::Ref<engine::GameObject> inappPop;
    engine::Ref<engine::Text> wintxt, crashtxt;
    engine::Ref<engine::GameObject> levelComplete, levelFail, resetPanel, youWin, youLose, worldRank, unlockPopup,
        pauseScreen, loading, noCash, DoubleRewardPopUp;
    engine::Ref<engine::GameObject> controlPanel;
    std::vector<engine::Ref<engine::GameObject>> desertLevels, snowLevels, shipLevels, multiplayerLevel;
    std::vector<engine::Ref<engine::Transform>> aiBikepos;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> onButton, offButton;
    engine::Ref<engine::GameObject> sound, musicOn, musicOff;
    engine::Ref<engine::Text> levelNo;
    engine::Ref<engine::Text> levelReward, multiplayerReward;
    engine::Ref<engine::Slider> progress, aiProgress;
    float totalDistance = 0, aiDisctance = 0;
    float currentDistance = 0, aiCureentdistance = 0;
    bool Test = false;
    mode currentMode = mode::Desert;
    std::int32_t testLevel = 1;
    std::int32_t levelno = 0;
    std::int32_t currentLevel = 0;
    engine::Ref<engine::GameObject> currentLevelobj;
    engine::Ref<engine::GameObject> finalObj;
    std::int32_t mylvl = 0;
    bool isReset = false;
    bool forreset = false;
    // After a crash past a gate, while the reset offer stands (not once the fail panel shows).
    bool canRespawnAtCheckpoint() const;
    engine::Ref<engine::AudioSource> checkpointSound;
    engine::Ref<engine::AudioSource> crowd, gameWin, gameLose;
    engine::Color snowFog{0.87f, 0.90f, 0.94f, 1};
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Text> Title, Message;
    // Scene-set: the 3-2-1 start of a versus race, which both riders wait for.
    engine::Ref<RaceCountdown> startCountdown;

    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

    void LevelProgress();
    void AILevelProgress();
    void CrowdSound();
    void CrowdOff();

    // Button handlers of the race screen.
    void PauseButton();
    void ResumeButton();
    void HomeButton();
    void NextButton();
    void Replay();
    void Rematch();
    void YesReset();
    void NoReset();
    void CloseNoCash();
    void OpenInAppPopup();
    void CloseInappPopup();
    void UnlockAllGame();
    void OnFreeCash();
    void OnDoubleReward();
    void CloseRankScreen();
    void CloseUnlockPopup();
    void SoundOff();
    void SoundOn();
    void MusicOff();
    void MusicOn();

    // What the rewarded videos of the reset offer and the two bonuses do with their answer.
    void onResetVideo(bool rewarded);
    void onFreeCashVideo(bool rewarded);
    void onDoubleRewardVideo(bool rewarded);

    // The versus level range drawn for a tier: [low, high) of the random draw, or {-1, -1}
    // for a tier without a range (no draw).
    struct DrawRange {
        int low, high;
    };
    static DrawRange versusDrawRange(std::int32_t tier);
    // The tier whose draw range holds versus level index `index`, or -1.
    static std::int32_t versusTierOf(int index);

    // Experience needed for one rank.
    static constexpr std::int32_t kXpPerRank = 100;
    static constexpr std::int32_t kFreeCash = 100;
    static constexpr std::int32_t kDoubleRewardPerRank = 1000;

    // The "Stage" number of a mode.
    static constexpr std::int32_t stageOf(mode m) { return ::stageOf(m); }

    // Profile accessors, forwarding to profile/Profile.h.
    static std::int32_t FrontFlips();             // "FrontFlips"
    static void FrontFlips(std::int32_t value);
    static std::int32_t BackFlips();              // "BackFlips"
    static void BackFlips(std::int32_t value);
    static std::int32_t Rank();                   // "Rank"
    static void Rank(std::int32_t value);
    static std::int32_t TotalXp();                // "XP"
    static void TotalXp(std::int32_t value);

private:
    // Put the engine sound / the music and their switches' faces in the given state (nothing stored).
    void showSound(bool on);
    void showMusic(bool on);
    void rewardedBonus(void (GameController1::*answer)(bool rewarded));
    void showNoVideo();
    void resetBike();
    void closeAllPanels();
    float distanceToFinish(const engine::Ref<engine::GameObject>& bikeBody) const;
    void placeAt(const engine::Ref<engine::GameObject>& bike, engine::Transform* point);
    engine::GameObject* levelAt(const std::vector<engine::Ref<engine::GameObject>>& levels, int index) const;
};
