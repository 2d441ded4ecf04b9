#pragma once
// Stand-in for a daily-reward package: one prize a calendar day from a prize list. Each claim
// hands out the next prize of the list (round and round); a day without a claim is simply
// lost, so skipped days never add up to several claims. The state (the last day claimed and
// the number of claims) lives in the preference store under the keys below.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

struct DailyPrize {
    std::string label;  // what the panel shows, e.g. "Day 1"
    int amount = 0;     // cash
};

class DailyReward {
public:
    static constexpr const char* kLastDayKey = "DailyRewardDay";
    static constexpr const char* kClaimsKey = "DailyRewardClaims";

    // The day number (days since 1970-01-01) of a moment in the local calendar.
    static int calendarDay(std::time_t moment);

    explicit DailyReward(std::vector<DailyPrize> prizes,
                         std::function<std::time_t()> clock = [] { return std::time(nullptr); });

    const std::vector<DailyPrize>& prizes() const { return prizes_; }
    // Whether today's prize is still to be claimed.
    bool canClaim() const;
    // The prize a claim hands out now (index into prizes()).
    int nextPrizeIndex() const;
    // Claims today's prize and returns its amount; 0 when already claimed today or when the
    // list is empty.
    int claim();

private:
    std::vector<DailyPrize> prizes_;
    std::function<std::time_t()> clock_;
};

}  // namespace sdk
