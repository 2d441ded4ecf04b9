#pragma once
// The analytics names of the level events: prefix + level number (1-based, decimal) + suffix.
// A race start sends "Desert_LVL_", "Snow_LVL_" or "Ship_LVL_" + n + "_Start"; a result sends
// "DT_lvl_", "SN_lvl_" or "Ship_lvl_" + n + "CM" (complete), "FL" (failed) or "_Rst" (reset
// accepted). The environment is the profile's "Stage"; a versus race sends none of them, so
// every name here is empty for a stage that is not an environment.
#include <cstdint>
#include <string>

namespace LevelEvents {

std::string start(std::int32_t stage, std::int32_t levelIndex);
std::string complete(std::int32_t stage, std::int32_t levelIndex);
std::string failed(std::int32_t stage, std::int32_t levelIndex);
std::string reset(std::int32_t stage, std::int32_t levelIndex);

}  // namespace LevelEvents
