/*
 * Turns the garage's JSON into bikes and wheel sets, then answers what the profile has fitted to a
 * bike. Wheels are read before bikes, because a bike's bar fills with each wheel set need the
 * wheels' factors. Bar fills are not in the catalogue: they come from bikeStats over the bike's
 * own file, changed by fitParts for a part or wheel set. A failed check leaves through
 * AssetFile::fail, so callers get a complete catalogue or an exception. The lookups at the end
 * combine that catalogue with levels stored in Prefs and the set picked by FittedWheels.
 */
#include "scenes/readers/GarageCatalogue.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "profile/FittedWheels.h"
#include "profile/ProfileKeys.h"
#include "scenes/readers/AssetFile.h"

using namespace engine;

namespace scenes {
namespace {

// The menu's grants cover exactly four bikes with four levels of each part.
constexpr std::size_t kBikes = 4;
constexpr std::size_t kLevels = 4;
// The order must match PartCategory, since the position here is also the index into
// CatalogueBike::parts.
constexpr const char* kCategoryKeys[4] = {"body", "engine", "frontFork", "rearFork"};

// Reads through float and refuses a fraction by casting there and back: 19.5 becomes 19 and no
// longer matches, while 19 passes.
std::int32_t price(const AssetFile& f, const nlohmann::json& parent, const std::string& path) {
    const float v = f.number(parent, "price", path);
    if (v < 0 || v != static_cast<float>(static_cast<std::int32_t>(v))) f.fail(path, "must be a whole number, 0 or more");
    return static_cast<std::int32_t>(v);
}

// "physics": {"drive.speed": 1.1, ...}: factors on values of the bike file.
PartPhysics physics(const AssetFile& f, const nlohmann::json& parent, const std::string& path) {
    PartPhysics out;
    if (!parent.contains("physics")) return out;
    const auto& p = parent["physics"];
    if (!p.is_object()) f.fail(path + ".physics", "must be an object of factors");
    const auto& known = tunableBikeValues();
    for (const auto& [key, value] : p.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            f.fail(path + ".physics." + key, "is not a value a part can change");
        const float factor = f.number(p, key.c_str(), path + ".physics." + key);
        // Both bounds are excluded: 0.2 and 5 are refused, 1.1 passes. The negated test would also
        // refuse NaN.
        if (!(factor > 0.2f && factor < 5.0f)) f.fail(path + ".physics." + key, "must be a factor between 0.2 and 5");
        out.emplace_back(key, factor);
    }
    return out;
}

// Takes references because the third bar is called topSpeed in CatalogueBike and speed in the
// other structs.
void setBars(float& balance, float& acceleration, float& speed, const BikeStats& s) {
    balance = s.balanceBar;
    acceleration = s.accelerationBar;
    speed = s.speedBar;
}

std::string name(const AssetFile& f, const nlohmann::json& parent, const std::string& path) {
    std::string n = f.text(parent, "name", path, "");
    if (n.empty()) f.fail(path, "is missing");
    return n;
}

}  // namespace

GarageCatalogue readGarageCatalogue(const AssetFile& f) {
    GarageCatalogue out;
    const auto& wheels = f.require(f.root(), "wheels", "wheels");
    if (!wheels.is_array() || wheels.size() < kLevels) f.fail("wheels", "must list at least 4 wheel sets");
    for (std::size_t u = 0; u < wheels.size(); ++u) {
        const std::string path = "wheels[" + std::to_string(u) + "]";
        CatalogueWheel w;
        w.name = name(f, wheels[u], path + ".name");
        w.price = price(f, wheels[u], path + ".price");
        if (u == 0 && w.price != 0) f.fail(path + ".price", "must be 0: the first set comes with every bike");
        w.physics = physics(f, wheels[u], path);
        w.color = f.color(wheels[u], "color", path + ".color", Color::black());
        out.wheels.push_back(std::move(w));
    }
    const auto& bikes = f.require(f.root(), "bikes", "bikes");
    if (!bikes.is_array() || bikes.size() != kBikes) f.fail("bikes", "must list exactly 4 bikes");
    for (std::size_t b = 0; b < bikes.size(); ++b) {
        const auto& j = bikes[b];
        const std::string path = "bikes[" + std::to_string(b) + "]";
        CatalogueBike bike;
        bike.name = name(f, j, path + ".name");
        bike.bike = f.text(j, "bike", path + ".bike", "");
        if (bike.bike.empty()) f.fail(path + ".bike", "is missing");
        bike.price = price(f, j, path + ".price");
        if (b == 0 && bike.price != 0) f.fail(path + ".price", "must be 0: the first bike is free");
        // Held by value because the AssetFile is a temporary that ends with this statement. The
        // load stays outside the try, so its own error keeps its wording; failures of bikeStats
        // are restated against the catalogue's field.
        const nlohmann::json bikeFile = AssetFile::load("bikes/" + bike.bike + ".json").root();
        try {
            bike.stats = bikeStats(bikeFile);
        } catch (const std::exception& e) {
            f.fail(path + ".bike", std::string("names a bike file without its physical values: ") + e.what());
        }
        setBars(bike.balance, bike.accelration, bike.topSpeed, bike.stats);
        const auto& parts = f.require(j, "parts", path + ".parts");
        for (int c = 0; c < 4; ++c) {
            const std::string cpath = path + ".parts." + kCategoryKeys[c];
            const auto& levels = f.require(parts, kCategoryKeys[c], cpath);
            if (!levels.is_array() || levels.size() != kLevels) f.fail(cpath, "must list exactly 4 levels");
            for (std::size_t u = 0; u < levels.size(); ++u) {
                const auto& l = levels[u];
                const std::string lpath = cpath + "[" + std::to_string(u) + "]";
                CataloguePart part;
                part.name = name(f, l, lpath + ".name");
                part.price = price(f, l, lpath + ".price");
                if (u == 0 && part.price != 0) f.fail(lpath + ".price", "must be 0: level 0 comes with the bike");
                part.physics = physics(f, l, lpath);
                // Each part is measured alone on the unchanged bike file, so the bars of level 3
                // do not include levels 0 to 2 or parts of other categories.
                setBars(part.balance, part.accelration, part.speed, bikeStats(fitParts(bikeFile, part.physics)));
                part.color = f.color(l, "color", lpath + ".color", Color::gray());
                bike.parts[c].push_back(part);
            }
        }
        // Adds one entry per wheel set in the same order, so wheelBars and the catalogue's wheels
        // share an index.
        for (const CatalogueWheel& w : out.wheels) {
            BarFills& bars = bike.wheelBars.emplace_back();
            setBars(bars.balance, bars.accelration, bars.speed, bikeStats(fitParts(bikeFile, w.physics)));
        }
        out.bikes.push_back(std::move(bike));
    }
    return out;
}

const GarageCatalogue& garageCatalogue() {
    // If reading throws, the static stays uninitialised and the next call reads the file again.
    static const GarageCatalogue catalogue = readGarageCatalogue(AssetFile::load("garage/catalogue.json"));
    return catalogue;
}

// With four bikes, -1 and 4 both give bike 0's file; the fixed name is used only when there is no
// bike at all.
std::string bikeFileOf(const GarageCatalogue& catalogue, int bike) {
    if (catalogue.bikes.empty()) return "trial";
    if (bike < 0 || bike >= static_cast<int>(catalogue.bikes.size())) bike = 0;
    return catalogue.bikes[bike].bike;
}

// Prices go in by set number, so the index that comes back can be used on catalogue.wheels. The
// callers here check it only for being negative.
int fittedWheelSet(const GarageCatalogue& catalogue) {
    std::vector<std::int32_t> prices;
    for (const CatalogueWheel& w : catalogue.wheels) prices.push_back(w.price);
    return FittedWheels::fittedSet(prices);
}

BikeLook fittedLook(const GarageCatalogue& catalogue, int bike) {
    BikeLook look;
    // Unlike bikeFileOf, an unknown bike does not fall back to bike 0; the look stays at its
    // defaults.
    if (bike < 0 || bike >= static_cast<int>(catalogue.bikes.size())) return look;
    const CatalogueBike& b = catalogue.bikes[bike];
    // A stored level outside the list gives no colour instead of the nearest level's: with four
    // levels, 4 leaves that part of the look unset.
    auto chosen = [&](PartCategory c, const std::string& key) -> std::optional<Color> {
        const int level = Prefs::getInt(key);
        const auto& levels = b.parts[c];
        if (level < 0 || level >= static_cast<int>(levels.size())) return std::nullopt;
        return levels[level].color;
    };
    look.body = chosen(kBodyPart, ProfileKeys::bikeUpGradeBody(bike));
    look.engine = chosen(kEnginePart, ProfileKeys::bikeUpgradeEngine(bike));
    look.frontFork = chosen(kFrontForkPart, ProfileKeys::bikeUpgradeFrontFork(bike));
    look.rearFork = chosen(kRearForkPart, ProfileKeys::bikeUpgradeRareFork(bike));
    if (const int set = fittedWheelSet(catalogue); set >= 0) look.wheels = catalogue.wheels[set].color;
    return look;
}

PartPhysics fittedPhysics(const GarageCatalogue& catalogue, int bike) {
    PartPhysics out;
    if (bike < 0 || bike >= static_cast<int>(catalogue.bikes.size())) return out;
    const CatalogueBike& b = catalogue.bikes[bike];
    // Must follow PartCategory, as c indexes both these keys and b.parts.
    const std::string keys[4] = {ProfileKeys::bikeUpGradeBody(bike), ProfileKeys::bikeUpgradeEngine(bike),
                                 ProfileKeys::bikeUpgradeFrontFork(bike), ProfileKeys::bikeUpgradeRareFork(bike)};
    for (int c = 0; c < 4; ++c) {
        const int level = Prefs::getInt(keys[c]);
        if (level < 0 || level >= static_cast<int>(b.parts[c].size())) continue;
        const PartPhysics& p = b.parts[c][level].physics;
        // Factors are appended, not merged: if an engine and a wheel set both change drive.speed,
        // the list holds that key twice.
        out.insert(out.end(), p.begin(), p.end());
    }
    if (const int set = fittedWheelSet(catalogue); set >= 0) {
        const PartPhysics& p = catalogue.wheels[set].physics;
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

}  // namespace scenes
