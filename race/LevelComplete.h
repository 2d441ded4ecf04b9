#pragma once
// LevelComplete: the finish line. When the player's bike enters it, it runs the result
// sequence: in an environment race the reward, experience, next-level unlock, the item pop-up
// and the level-complete panel; in a versus race the win or lose panel and the prize. From the
// finish on it glides the chase camera round to a fixed viewing angle.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class LevelComplete : public engine::Component {
public:
    static engine::Ref<LevelComplete> instance;

    engine::Ref<engine::GameObject> fireParticle;
    float wantedPos = 60;
    bool cahngeCam = false;
    float camSpeed = 0;
    // The player's bike has crossed the finish line (cleared by an opponent win).
    bool player = false;
    bool alreadyPlayed = false;
    std::int32_t myreward = 0;
    float speed = 0;
    // Scene-set: false while a saved run is watched; its finish shows no result and pays nothing.
    bool paysOut = true;
    engine::Ref<engine::Camera> smoothFalse;
    float camPos = 0;
    std::int32_t rank = 0;

    static constexpr float kCamGlidePerSecond = 0.3f;
    static constexpr float kItemPopupDelay = 2.5f;
    static constexpr float kFireworksDelay = 1.5f;
    static constexpr float kCompletePanelDelay = 3.0f;  // after the fireworks
    static constexpr float kVersusAdDelay = 2.5f;
    static constexpr float kVersusPanelDelay = 3.0f;  // after the advert
    static constexpr std::int32_t kRewardPerLevel = 1000;
    static constexpr std::int32_t kXpPerFinish = 60;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Leaving the race before the result sequence has paid (Space at the finish, a panel's
    // button, closing the game) pays it now: a finish always pays and unlocks.
    void OnSceneUnloading() override;

    engine::Sequence WaitForUnlockItem();
    engine::Sequence showCompleteScreen();
    engine::Sequence ResultWait();

private:
    void showItemPopup();
    void payEnvironmentReward();   // at the finish: one profile write
    void showEnvironmentReward();  // with the complete panel: the reward text and the event
    void payVersusPrize();

    // Several colliders of one bike carry the tag "Player"; the finish counts the first.
    bool finished_ = false;
    // Each step of the result that changes the profile happens once: at its time in the
    // sequence, or when the race is left before then.
    bool itemShown_ = false;
    bool paid_ = false;
    bool rewardShown_ = false;
    bool versus_ = false;  // the finished race was a versus race
};
