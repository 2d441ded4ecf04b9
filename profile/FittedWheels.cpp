/*
 * Walks from the last price down, so the first owned set met is the best; an empty list gives -1.
 */
#include "profile/FittedWheels.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

namespace FittedWheels {

int fittedSet(const std::vector<std::int32_t>& prices) {
    for (int set = static_cast<int>(prices.size()) - 1; set >= 0; --set)
        if (prices[set] == 0 || engine::Prefs::getInt(ProfileKeys::wheelPurchased(set)) == 1) return set;
    return -1;
}

}  // namespace FittedWheels
