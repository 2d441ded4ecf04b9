#pragma once
// RacePauseKeys: pausing a ride without the on-screen button. Esc, the bound pause key (P unless
// changed) or a pad's Start pause the race as the pause button does; on the pause panel the
// same keys resume it. When the window loses focus and the player keeps "pause in the
// background" on, the ride pauses itself (no advert: the player did not ask for the panel)
// and stays paused until the player resumes.
//
// No pause is offered while an end-of-ride panel (failed, complete, results, rewards, loading)
// is up: those panels are already a stop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameController1;

class RacePauseKeys : public engine::Component {
public:
    // Scene-set: the race whose pause panel the keys open.
    engine::Ref<GameController1> race;

    void Update() override;
    // True when the pause panel may open now.
    bool canPause() const;

private:
    bool wasFocused_ = true;
};
