#pragma once
// The garage catalogue from assets/garage/catalogue.json: the bikes of the store in bike-number
// order with their part levels, and the wheel sets every bike shares.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "scenes/readers/BikeLook.h"
#include "scenes/readers/BikeStats.h"

namespace scenes {

class AssetFile;

struct CataloguePart {
    std::string name;
    std::int32_t price = 0;
    PartPhysics physics;                            // what fitting it changes on the bike
    // Bar fills, 0..1: the bike's stats with this part fitted (BikeStats).
    float balance = 0, accelration = 0, speed = 0;
    engine::Color color;                            // how the part looks on the bike
};

// Part categories in upgrade-type order.
enum PartCategory { kBodyPart = 0, kEnginePart = 1, kFrontForkPart = 2, kRearForkPart = 3 };

// The three bar fills, 0..1, of a bike with one part fitted (BikeStats).
struct BarFills {
    float balance = 0, accelration = 0, speed = 0;
};

struct CatalogueBike {
    std::string name;  // shown in the store
    std::string bike;  // its bike file under assets/bikes/
    std::int32_t price = 0;
    // Bar fills, 0..1, worked out from its bike file with the stock parts (BikeStats).
    float balance = 0, accelration = 0, topSpeed = 0;
    BikeStats stats;
    std::array<std::vector<CataloguePart>, 4> parts;  // by PartCategory
    std::vector<BarFills> wheelBars;  // with each shared wheel set fitted, by set number
};

struct CatalogueWheel {
    std::string name;
    std::int32_t price = 0;
    PartPhysics physics;  // the tyres' grip
    engine::Color color;
};

struct GarageCatalogue {
    std::vector<CatalogueBike> bikes;
    std::vector<CatalogueWheel> wheels;
};

// The shipped catalogue, read and checked once per process. Throws AssetError.
const GarageCatalogue& garageCatalogue();
// Reads a catalogue file: four bikes with four levels per part, level 0 and bike 0 free, fills
// within 0..1 and at least four wheel sets, set 0 free. Throws AssetError naming file, line and field.
GarageCatalogue readGarageCatalogue(const AssetFile& file);

// The bike file of bike number `bike`; a number outside the catalogue rides bike 0.
std::string bikeFileOf(const GarageCatalogue& catalogue, int bike);
// How bike `bike` looks with the parts the profile has fitted to it: the chosen body, engine
// and forks, and the best wheel set owned (wheel sets are shared and have no chosen key).
BikeLook fittedLook(const GarageCatalogue& catalogue, int bike);
// The wheel set every bike wears: the best one owned (profile/FittedWheels); -1 when none.
int fittedWheelSet(const GarageCatalogue& catalogue);
// What the parts the profile has fitted to bike `bike` change on it (the same parts as
// fittedLook, in category order, then the wheel set).
PartPhysics fittedPhysics(const GarageCatalogue& catalogue, int bike);

}  // namespace scenes
