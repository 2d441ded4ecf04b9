#pragma once
// RaceHud: the race screen's running numbers and the end panels' details. While riding: the
// time ridden, the bike's speed and the level's best time to beat. At the finish the complete
// panel shows the time and the flips (beside the cash), the medal won and the time to
// the next one; after a crash the fail panel says what hit what ("Head hit the ground").
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/LevelRecords.h"

namespace records {

class RaceHud : public engine::Component {
public:
    // ---- scene-set ----
    engine::Ref<engine::Text> time, speed, best;                      // the riding numbers
    engine::Ref<engine::Text> finishTime, finishFlips;                 // the complete panel (its cash
                                                                      // is the race's levelReward)
    engine::Ref<engine::Text> finishMedal, finishNextMedal, finishBest;
    engine::Ref<engine::Button> watchBest;  // the complete panel's WATCH: usable with a saved best run
    engine::Ref<engine::Text> crashCause;   // the fail panel
    engine::Ref<engine::Text> resetCause;   // the reset offer after a crash past a gate

    void Update() override;

    // "23.40 s"
    static std::string seconds(float s);
    // The colour a medal is shown in (white for none).
    static engine::Color medalColor(Medal medal);
    // km/h of a speed in m/s, as the HUD shows it.
    static int kmh(float metresPerSecond);
    // The race's clock as shown: the seconds ridden, in a versus race from GO (the ride itself,
    // its replay and the headless ride's seconds run from the first step, the count included).
    static float clockSeconds();

private:
    void showRiding();
    void showFinish();
    bool finishShown_ = false;
    bool crashShown_ = false;
};

}  // namespace records
