/*
 * Copies the profile's figures into the widgets on each showing. The three unlock counts are read
 * once and serve both the lines per environment and the overall fraction, so the two agree. A
 * widget the scene leaves out is skipped.
 */
#include "menu/PlayerStats.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "profile/Profile.h"

static const engine::ClassSlot totalFailSlot("PlayerStats::totalFail", PlayerStats::totalFail);

namespace {
std::string outOfTen(std::int32_t done) { return std::to_string(done) + "/" + std::to_string(PlayerStats::kLevelsPerEnvironment); }

// Without a precision, to_chars writes the fewest digits that read back as the same float. It adds
// no terminator, so the string is cut at the returned end pointer.
std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
}  // namespace

float PlayerStats::completion(std::int32_t desertDone, std::int32_t snowDone, std::int32_t shipDone) {
    // The casts avoid an integer division, which would give 0 below thirty. Counts of 10, 5 and 0
    // give 0.5; a sum above thirty gives more than 1, as nothing clamps it here.
    return static_cast<float>(desertDone + snowDone + shipDone) / static_cast<float>(kLevelsInAll);
}

// A fraction of 0.125 becomes 12.5 and gives 12, not 13.
int PlayerStats::percentOf(float fraction) {
    // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
    return static_cast<int>(std::nearbyint(fraction * 100.0f));
}

void PlayerStats::OnEnable() {
    const std::int32_t d = Profile::Desert_Unlock();
    const std::int32_t s = Profile::Snow_Unlock();
    const std::int32_t h = Profile::Ship_Unlock();

    if (nameTxt) nameTxt->text = Profile::Name();
    if (desert) desert->text = outOfTen(d);
    if (snow) snow->text = outOfTen(s);
    if (ship) ship->text = outOfTen(h);
    if (frontFlips) frontFlips->text = std::to_string(Profile::FrontFlips());
    if (backFlips) backFlips->text = std::to_string(Profile::BackFlips());

    const float x = completion(d, s, h);
    if (completeImg) completeImg->fillAmount = x;
    engine::Debug::log("Total Complete " + shortest(x * 100.0f));
    if (LvlComplete) LvlComplete->text = std::to_string(percentOf(x)) + "%";
    if (lvlFailed) lvlFailed->text = std::to_string(Profile::Failed());
    if (rank) rank->text = std::to_string(Profile::Rank());
}
