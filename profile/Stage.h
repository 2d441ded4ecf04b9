#pragma once
// The game mode the profile's "Stage" holds, and the per-environment keys it selects: the
// chosen level ("Desert_No", "Snow_No", "Ship_No") and the levels completed ("Desert_Unlock",
// "Snow_Unlock", "Ship_Unlock"). A versus race (and any other number) has no level keys: the
// readers answer 0 and the writers write nothing.
#include <cstdint>
#include <string_view>

enum class GameMode : std::int32_t { Desert = 0, Snow = 1, Ship = 2, Multiplayer = 3 };

// The "Stage" number of a mode.
constexpr std::int32_t stageOf(GameMode m) { return static_cast<std::int32_t>(m); }

// True for the three environments, the stages that have levels.
constexpr bool isEnvironment(std::int32_t stage) { return stage >= 0 && stage <= 2; }

namespace Profile {

std::int32_t chosenLevel(std::int32_t stage);
void chosenLevel(std::int32_t stage, std::int32_t value);
std::int32_t unlockedLevels(std::int32_t stage);
void unlockedLevels(std::int32_t stage, std::int32_t value);
// The key unlockedLevels reads for `stage` (for a write that joins others), or "" without one.
std::string_view unlockedLevelsKey(std::int32_t stage);

}  // namespace Profile
