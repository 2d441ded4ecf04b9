#pragma once
// The progression tables in assets/progress/: the item-unlock table, the versus tiers and the
// opponent names (formats in assets/progress/README.md). A malformed file is refused with an
// AssetError naming file, line and field.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "profile/VersusTiers.h"

namespace scenes {

// The free part an item stands for, as the garage's grant table assigns it.
struct ItemGrant {
    int bike = 0;
    std::string part;  // "Body", "Engine", "Ffork", "Rfork" or "all"
    int level = -1;    // part index; -1 with "all"
};

struct ItemRow {
    std::string name;
    std::string picture;  // "body", "engine" or "kit"
    engine::Color color;
    std::int32_t levelReqired = 0;
    ItemGrant grants;
};

struct VersusSetup {
    std::vector<VersusTier> tiers;
    engine::Color starColor;
    std::int32_t countdownFrom = 5;
};

std::vector<ItemRow> loadItemTable(const std::string& relativePath = "progress/items.json");
VersusSetup loadVersusSetup(const std::string& relativePath = "progress/versus.json");
std::vector<std::string> loadOpponentNames(const std::string& relativePath = "progress/opponents.json");

// The same, from text already read (for tests of malformed files).
std::vector<ItemRow> parseItemTable(const std::string& name, const std::string& text);
VersusSetup parseVersusSetup(const std::string& name, const std::string& text);
std::vector<std::string> parseOpponentNames(const std::string& name, const std::string& text);

}  // namespace scenes
