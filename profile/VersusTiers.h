#pragma once
// VersusTiers: the versus tiers, by tier number (the profile's "Multiplayer" picks one): each
// tier's entry fee (the prize is twice it) and its opponent. The menu's tier screen owns the
// table; the race scene reads it for the opponent, the rematch test and the prize after the
// menu scene has gone, so the table is class-wide: while a tier screen lives the lookup reads that screen's table as it is now
// (a table filled after the screen was made counts), and when the screen goes it leaves a copy
// that serves until the next screen takes over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One row of the tier table.
struct VersusTier {
    std::string name;  // label only
    std::int32_t fee = 0;
    // Whether the tier's draw has a track to race on; a tier without one takes no fee.
    bool hasTrack = true;
    // The opponent of the tier: its bike file and its drive strength, which is also its
    // wheels' spin cap (so its top speed).
    std::string opponentBike = "cub";
    float opponentSpeed = 60;
};

class VersusTiers {
public:
    // The live table of a tier screen; it must stay valid until release() with the same table.
    static void attach(const std::vector<VersusTier>* table);
    // The screen of `table` is going: a copy of it stays. Another screen's table is left alone.
    static void release(const std::vector<VersusTier>* table);
    // A table with no screen (a race started without the menu).
    static void keep(std::vector<VersusTier> tiers);
    // True when any table is known.
    static bool known();

    // The row of `tier`, or nullptr when there is no table or no such tier. The row is valid
    // until the table changes.
    static const VersusTier* at(std::int32_t tier);
    // The fee of `tier`, or nothing when there is no table or no such tier.
    static std::optional<std::int32_t> fee(std::int32_t tier);
};
