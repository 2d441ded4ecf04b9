#pragma once
// Verses: the versus screen's matchmaking show. When shown it draws an opponent name (stored at
// once as "OpponentName"), shows the player's name and the prize (twice the tier's fee), and
// counts down; the opponent is revealed at 3.2 s and the play button appears once the waiting
// bar is nearly full (4.5 s). The countdown and the bar belong to the component: shown again in
// the same menu visit, the screen starts where they ended.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Verses : public engine::Component {
public:
    // Scene-set.
    std::vector<std::string> names;
    engine::Ref<engine::Text> yourName, oppnentName;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Image> dullStar;
    engine::Color starColor = engine::Color::white();

    float i = 0;
    std::int32_t mtimer = 5;

    void OnEnable() override;
    void Update() override;

    // Draws an opponent among `names` and stores it as "OpponentName"; an empty list draws
    // nothing (logged) and returns false.
    static bool drawOpponent(const std::vector<std::string>& names);

private:
    engine::Sequence Timer();
    void tick();
};
