/*
 * Grants a prize once per local calendar day, going through the list in order and starting again
 * at its end. Two stored numbers carry the state between runs, the last claimed day and the count
 * of claims; skipped days do not change the count.
 */
#include "sdk/DailyReward.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"

namespace sdk {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int daysFromCivil(int y, unsigned m, unsigned d) {
    // Years start in March here, which puts the leap day at the year's end.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 becomes year 1969, era 4, doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int>(doe) - 719468;
}

}  // namespace

int DailyReward::calendarDay(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

DailyReward::DailyReward(std::vector<DailyPrize> prizes, std::function<std::time_t()> clock)
    : prizes_(std::move(prizes)), clock_(std::move(clock)) {}

bool DailyReward::canClaim() const {
    if (prizes_.empty()) return false;
    // Stored as day + 1, so a missing key (0) means never claimed.
    return engine::Prefs::getInt(kLastDayKey) != calendarDay(clock_()) + 1;
}

int DailyReward::nextPrizeIndex() const {
    if (prizes_.empty()) return 0;
    // A negative stored count is taken as 0, keeping the index in range; with 3 prizes, 4 claims
    // give index 1.
    const int claims = std::max(0, engine::Prefs::getInt(kClaimsKey));
    return claims % static_cast<int>(prizes_.size());
}

int DailyReward::claim() {
    if (!canClaim()) return 0;
    // Read before the count goes up, or the following prize would be paid.
    const int amount = prizes_[static_cast<std::size_t>(nextPrizeIndex())].amount;
    engine::Prefs::setInt(kLastDayKey, calendarDay(clock_()) + 1);
    engine::Prefs::setInt(kClaimsKey, std::max(0, engine::Prefs::getInt(kClaimsKey)) + 1);
    return amount;
}

}  // namespace sdk
