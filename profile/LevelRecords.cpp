/*
 * Judges a finishing time against a level's medal times and keeps the level's records.
 * countFinish() reads the old records, compares the run with each, and writes just the improved
 * ones in a single call.
 */
#include "profile/LevelRecords.h"

#include <algorithm>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::PrefEntry;
using engine::Prefs;

std::string medalName(Medal medal) {
    switch (medal) {
    case Medal::Gold: return "GOLD";
    case Medal::Silver: return "SILVER";
    case Medal::Bronze: return "BRONZE";
    case Medal::None: break;
    }
    return "";
}

// Tested from the fastest limit up, so the first that holds is the best medal: with limits 30, 40
// and 50, a time of 40 wins silver and 51 nothing.
Medal MedalTimes::medalFor(float seconds) const {
    if (!any() || seconds <= 0) return Medal::None;
    if (seconds <= gold) return Medal::Gold;
    if (seconds <= silver) return Medal::Silver;
    if (seconds <= bronze) return Medal::Bronze;
    return Medal::None;
}

std::optional<MedalTimes::Next> MedalTimes::nextAbove(Medal medal) const {
    if (!any()) return std::nullopt;
    switch (medal) {
    case Medal::None: return Next{Medal::Bronze, bronze};
    case Medal::Bronze: return Next{Medal::Silver, silver};
    case Medal::Silver: return Next{Medal::Gold, gold};
    case Medal::Gold: break;
    }
    return std::nullopt;
}

namespace LevelRecords {

Record read(std::int32_t stage, std::int32_t levelIndex) {
    const std::string time = ProfileKeys::bestTime(stage, levelIndex);
    if (time.empty()) return {};
    Record r;
    r.bestTime = std::max(0.0f, Prefs::getFloat(time));
    r.bestFlips = std::max(0, Prefs::getInt(ProfileKeys::bestFlips(stage, levelIndex)));
    // Clamped before the cast, so a stray stored number cannot become a value outside the enum.
    r.medal = static_cast<Medal>(std::clamp(Prefs::getInt(ProfileKeys::medal(stage, levelIndex)), 0, 3));
    return r;
}

Finish countFinish(std::int32_t stage, std::int32_t levelIndex, float seconds, std::int32_t flips,
                   const MedalTimes& medals, bool* saved) {
    Finish f;
    f.before = read(stage, levelIndex);
    f.after = f.before;
    f.won = medals.medalFor(seconds);
    if (saved) *saved = true;
    // The medal won is already set here, so a run on a stage without records still reports it.
    if (ProfileKeys::bestTime(stage, levelIndex).empty() || seconds <= 0) return f;
    std::vector<PrefEntry> changes;
    // A best time of 0 means no finish yet, so the first one counts however slow it is; a tie is
    // not stored.
    if (f.before.bestTime <= 0 || seconds < f.before.bestTime) {
        f.after.bestTime = seconds;
        changes.push_back({ProfileKeys::bestTime(stage, levelIndex), seconds});
    }
    if (flips > f.before.bestFlips) {
        f.after.bestFlips = flips;
        changes.push_back({ProfileKeys::bestFlips(stage, levelIndex), flips});
    }
    // Relies on the enum rising from None to Gold; a later silver leaves a gold in place.
    if (f.won > f.before.medal) {
        f.after.medal = f.won;
        changes.push_back({ProfileKeys::medal(stage, levelIndex), static_cast<std::int32_t>(f.won)});
    }
    // After a refused write the result must show no gains, so the records go back; the medal won
    // stays.
    if (!changes.empty() && !Prefs::setAll(changes)) {
        f.after = f.before;
        if (saved) *saved = false;
    }
    return f;
}

}  // namespace LevelRecords
