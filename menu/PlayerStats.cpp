#include "menu/PlayerStats.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"

using engine::Prefs;

static const engine::ClassSlot totalFailSlot("PlayerStats::totalFail", PlayerStats::totalFail);

namespace {
std::string outOfTen(std::int32_t done) { return std::to_string(done) + "/" + std::to_string(PlayerStats::kLevelsPerEnvironment); }

std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
}  // namespace

float PlayerStats::completion(std::int32_t desertDone, std::int32_t snowDone, std::int32_t shipDone) {
    return static_cast<float>(desertDone + snowDone + shipDone) / static_cast<float>(kLevelsInAll);
}

int PlayerStats::percentOf(float fraction) {
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    return static_cast<int>(std::nearbyint(fraction * 100.0f));
}

void PlayerStats::OnEnable() {
    const std::int32_t d = Prefs::getInt(ProfileKeys::Desert_Unlock);
    const std::int32_t s = Prefs::getInt(ProfileKeys::Snow_Unlock);
    const std::int32_t h = Prefs::getInt(ProfileKeys::Ship_Unlock);

    if (nameTxt) nameTxt->text = Prefs::getString(ProfileKeys::Name);
    if (desert) desert->text = outOfTen(d);
    if (snow) snow->text = outOfTen(s);
    if (ship) ship->text = outOfTen(h);
    if (frontFlips) frontFlips->text = std::to_string(GameController1::FrontFlips());
    if (backFlips) backFlips->text = std::to_string(GameController1::BackFlips());

    const float x = completion(d, s, h);
    if (completeImg) completeImg->fillAmount = x;
    engine::Debug::log("Total Complete " + shortest(x * 100.0f));
    if (LvlComplete) LvlComplete->text = std::to_string(percentOf(x)) + "%";
    if (lvlFailed) lvlFailed->text = std::to_string(MainmenuController{}.TotalFail());
    if (rank) rank->text = std::to_string(GameController1::Rank());
}
