/*
 * Builds the event names from two prefix tables indexed by stage, one for starts and one for
 * results; the public functions differ only in table and suffix.
 */
#include "profile/LevelEvents.h"

#include "profile/Stage.h"

namespace LevelEvents {
namespace {

constexpr const char* kStartPrefix[] = {"Desert_LVL_", "Snow_LVL_", "Ship_LVL_"};
constexpr const char* kResultPrefix[] = {"DT_lvl_", "SN_lvl_", "Ship_lvl_"};

std::string name(const char* const (&prefixes)[3], std::int32_t stage, std::int32_t levelIndex, const char* suffix) {
    // Must come before the lookup, as the tables have only three entries.
    if (!isEnvironment(stage)) return {};
    // Widened before adding 1, so the largest index cannot overflow. Stage 0, index 0 starts as
    // "Desert_LVL_1_Start".
    return prefixes[stage] + std::to_string(static_cast<std::int64_t>(levelIndex) + 1) + suffix;
}

}  // namespace

std::string start(std::int32_t stage, std::int32_t levelIndex) { return name(kStartPrefix, stage, levelIndex, "_Start"); }
std::string complete(std::int32_t stage, std::int32_t levelIndex) { return name(kResultPrefix, stage, levelIndex, "CM"); }
std::string failed(std::int32_t stage, std::int32_t levelIndex) { return name(kResultPrefix, stage, levelIndex, "FL"); }
std::string reset(std::int32_t stage, std::int32_t levelIndex) { return name(kResultPrefix, stage, levelIndex, "_Rst"); }

}  // namespace LevelEvents
