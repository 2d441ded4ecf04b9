/*
 * Works out level names from the profile's stage and level, and reads a level's idea and medal
 * times without letting a malformed file stop the caller. Names come out as a folder and a 1-based
 * number, the form readLevelSummary takes. readLevelMedals itself throws; readLevelSummary turns
 * that into an empty result.
 */
#include "scenes/readers/LevelSummary.h"

#include "profile/Profile.h"
#include "profile/Stage.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelFiles.h"

namespace scenes {

namespace {
// The longest ride a level is timed over, in seconds (the rides' own limit).
constexpr float kLongestRide = 600;
}  // namespace

MedalTimes readLevelMedals(const AssetFile& f) {
    MedalTimes out;
    const nlohmann::json* medals = f.object(f.root(), "medals", "medals");
    if (!medals) return out;
    const Range seconds = Range::positive(kLongestRide);
    out.gold = f.number(*medals, "gold", "medals.gold", seconds);
    out.silver = f.number(*medals, "silver", "medals.silver", seconds);
    out.bronze = f.number(*medals, "bronze", "medals.bronze", seconds);
    // Equal times pass: gold 20, silver 20, bronze 25 is accepted, while silver 19 is refused.
    if (out.silver < out.gold) f.fail("medals.silver", "must be at least the gold time");
    if (out.bronze < out.silver) f.fail("medals.bronze", "must be at least the silver time");
    return out;
}

LevelSummary readLevelSummary(const std::string& levelName) {
    LevelSummary out;
    if (!levelExists(levelName)) return out;
    try {
        const AssetFile f = AssetFile::load("levels/" + levelName + ".json");
        out.idea = f.text(f.root(), "idea", "idea", "");
        out.medals = readLevelMedals(f);
    } catch (const AssetError&) {
        // A fresh summary, not out, since idea may already be filled when the medals are refused.
        return {};
    }
    return out;
}

std::string environmentLevelName(int stage, int index) {
    static const char* kFolders[] = {"desert", "snow", "ship"};
    if (!isEnvironment(stage)) return "";
    // The stage indexes kFolders directly, so isEnvironment must pass nothing outside 0 to 2.
    return std::string(kFolders[stage]) + "/" + std::to_string(index + 1);
}

std::string chosenLevelName() {
    const int stage = Profile::Stage();
    return environmentLevelName(stage, isEnvironment(stage) ? Profile::chosenLevel(stage) : 0);
}

}  // namespace scenes
