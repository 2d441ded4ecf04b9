/*
 * Parses the item table, the versus setup and the opponent names out of JSON, checking fields as
 * they are read. The three readers work on an AssetFile, so the load functions, which take a path,
 * and the parse functions, which take text, share the same rules. They build on integer,
 * requiredText and list, which refuse a wrongly typed or empty value by way of AssetFile::fail.
 * Nothing is returned until the whole table has passed.
 */
#include "scenes/readers/ProgressAssets.h"

#include <limits>

#include "scenes/readers/AssetFile.h"

namespace scenes {
namespace {

// Tests the JSON type, so 3.0 is refused although its value is whole. Reading into long long first
// lets the range be checked before narrowing: 2147483648 is refused, not wrapped.
std::int32_t integer(const AssetFile& f, const nlohmann::json& parent, const char* key, const std::string& path) {
    const auto& v = f.require(parent, key, path);
    if (!v.is_number_integer()) f.fail(path, "must be a whole number");
    const auto n = v.get<long long>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        f.fail(path, "is out of range");
    return static_cast<std::int32_t>(n);
}

std::string requiredText(const AssetFile& f, const nlohmann::json& parent, const char* key, const std::string& path) {
    const auto& v = f.require(parent, key, path);
    if (!v.is_string() || v.get<std::string>().empty()) f.fail(path, "must be a non-empty text");
    return v.get<std::string>();
}

// The result refers into f's document, so f must outlive it. The temporary AssetFile in the
// functions at the end lives until the reader has returned.
const nlohmann::json& list(const AssetFile& f, const char* key) {
    const auto& v = f.require(f.root(), key, key);
    if (!v.is_array() || v.empty()) f.fail(key, "must be a non-empty list");
    return v;
}

std::vector<ItemRow> readItems(const AssetFile& f) {
    std::vector<ItemRow> rows;
    const auto& items = list(f, "items");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string at = "items[" + std::to_string(i) + "]";
        const auto& item = items[i];
        ItemRow row;
        row.name = requiredText(f, item, "name", at + ".name");
        row.picture = requiredText(f, item, "picture", at + ".picture");
        if (row.picture != "body" && row.picture != "engine" && row.picture != "kit")
            f.fail(at + ".picture", "must be \"body\", \"engine\" or \"kit\"");
        row.color = f.color(item, "color", at + ".color", engine::Color::white());
        row.levelReqired = integer(f, item, "levelReqired", at + ".levelReqired");
        // Levels must rise strictly, starting above 0: 2 then 5 passes, 2 then 2 is refused. The
        // file's order is therefore the unlock order.
        if (row.levelReqired <= (rows.empty() ? 0 : rows.back().levelReqired))
            f.fail(at + ".levelReqired", "must be above the previous item's (and above 0)");
        const auto& grants = f.require(item, "grants", at + ".grants");
        row.grants.bike = integer(f, grants, "bike", at + ".grants.bike");
        row.grants.part = requiredText(f, grants, "part", at + ".grants.part");
        // Refers into row, so it must not be used after row is moved into rows.
        const std::string& part = row.grants.part;
        if (part == "all") {
            // A level given beside "all" is not read; -1 stands for no single level.
            row.grants.level = -1;
        } else if (part == "Body" || part == "Engine" || part == "Ffork" || part == "Rfork") {
            row.grants.level = integer(f, grants, "level", at + ".grants.level");
        } else {
            f.fail(at + ".grants.part", "must be \"Body\", \"Engine\", \"Ffork\", \"Rfork\" or \"all\"");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

VersusSetup readVersus(const AssetFile& f) {
    VersusSetup setup;
    setup.countdownFrom = integer(f, f.root(), "countdownFrom", "countdownFrom");
    setup.starColor = f.color(f.root(), "starColor", "starColor", engine::Color::white());
    const auto& tiers = list(f, "tiers");
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string at = "tiers[" + std::to_string(i) + "]";
        VersusTier tier;
        tier.name = requiredText(f, tiers[i], "name", at + ".name");
        tier.fee = integer(f, tiers[i], "fee", at + ".fee");
        if (tier.fee < 0) f.fail(at + ".fee", "must not be negative");
        const auto& opponent = f.require(tiers[i], "opponent", at + ".opponent");
        if (!opponent.is_object()) f.fail(at + ".opponent", "must be an object");
        tier.opponentBike = requiredText(f, opponent, "bike", at + ".opponent.bike");
        tier.opponentSpeed = f.number(opponent, "speed", at + ".opponent.speed");
        // Written as a negation so that NaN, which fails the comparison, is refused along with 0
        // and below.
        if (!(tier.opponentSpeed > 0)) f.fail(at + ".opponent.speed", "must be above 0");
        setup.tiers.push_back(std::move(tier));
    }
    return setup;
}

// Duplicates are kept, so a name listed twice appears twice in the result.
std::vector<std::string> readNames(const AssetFile& f) {
    std::vector<std::string> names;
    const auto& entries = list(f, "names");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& v = entries[i];
        // The type test comes first, since get on a value that is not a string would throw the
        // JSON library's own error without this path.
        if (!v.is_string() || v.get<std::string>().empty())
            f.fail("names[" + std::to_string(i) + "]", "must be a non-empty text");
        names.push_back(v.get<std::string>());
    }
    return names;
}

}  // namespace

std::vector<ItemRow> loadItemTable(const std::string& relativePath) { return readItems(AssetFile::load(relativePath)); }
VersusSetup loadVersusSetup(const std::string& relativePath) { return readVersus(AssetFile::load(relativePath)); }
std::vector<std::string> loadOpponentNames(const std::string& relativePath) {
    return readNames(AssetFile::load(relativePath));
}

std::vector<ItemRow> parseItemTable(const std::string& name, const std::string& text) {
    return readItems(AssetFile::parse(name, text));
}
VersusSetup parseVersusSetup(const std::string& name, const std::string& text) {
    return readVersus(AssetFile::parse(name, text));
}
std::vector<std::string> parseOpponentNames(const std::string& name, const std::string& text) {
    return readNames(AssetFile::parse(name, text));
}

}  // namespace scenes
