#pragma once
// A level's records in the profile: the fastest finish, the most flips in one finished run and
// the best medal won (keys in ProfileKeys.h), and the medals a finishing time wins.
#include <cstdint>
#include <optional>
#include <string>

enum class Medal : std::int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// "GOLD", "SILVER", "BRONZE", "" for none.
std::string medalName(Medal medal);

// A level's medal times in seconds: a finish at or under `gold` wins gold, and so on. All 0 when
// the level sets none.
struct MedalTimes {
    float gold = 0, silver = 0, bronze = 0;
    bool any() const { return bronze > 0; }
    Medal medalFor(float seconds) const;
    // The medal above `medal` and the time it needs; nothing above gold or without times.
    struct Next {
        Medal medal;
        float seconds;
    };
    std::optional<Next> nextAbove(Medal medal) const;
};

namespace LevelRecords {

struct Record {
    float bestTime = 0;  // 0: never finished
    std::int32_t bestFlips = 0;
    Medal medal = Medal::None;
};

// The records of an environment level (stage 0-2); all empty for any other stage.
Record read(std::int32_t stage, std::int32_t levelIndex);

// What one finished run did to the records.
struct Finish {
    Record before, after;
    Medal won = Medal::None;  // the medal this run's time wins
    bool fasterTime() const { return after.bestTime != before.bestTime; }
    bool moreFlips() const { return after.bestFlips != before.bestFlips; }
    bool betterMedal() const { return after.medal != before.medal; }
};

// Counts a finished run of `seconds` with `flips`: each record it beats is stored, all of them in
// one profile write. `saved` is false when that write failed (the records then stay as before).
Finish countFinish(std::int32_t stage, std::int32_t levelIndex, float seconds, std::int32_t flips,
                   const MedalTimes& medals, bool* saved = nullptr);

}  // namespace LevelRecords
