#pragma once
// What a bike does, worked out from the physical values of its bike file (assets/bikes/): its
// top speed, how long it takes to 15 m/s and how hard it is to tip over, and the store's three
// bars made from them. Fitted parts change those values (a factor on a named value), so a part's
// bars are the bike's with that part fitted, and the ridden bike is built from the same values.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace scenes {

// A part's physical effect: factors on named numeric values of a bike file ("drive.speed" 1.08
// is an engine 8 % stronger, with an 8 % higher wheel spin cap).
using PartPhysics = std::vector<std::pair<std::string, float>>;

// The values a part may change, by their bike-file names.
const std::vector<std::string>& tunableBikeValues();

// The bike file with the parts' factors applied, in order.
nlohmann::json fitParts(nlohmann::json bike, const PartPhysics& parts);

struct BikeStats {
    float topSpeed = 0;   // m/s on the flat with the throttle held
    float zeroTo15 = 0;   // s from a standstill to 15 m/s (a large value when it never gets there)
    float stability = 0;  // the frame's resistance to tipping over backwards under throttle and lean
    float suspension = 0; // travel and damping against bumps, 1 for the test bike's
    // The store's bars, 0..1.
    float balanceBar = 0, accelerationBar = 0, speedBar = 0;
};

// Throws nlohmann::json errors on a file the bike template would refuse.
BikeStats bikeStats(const nlohmann::json& bike);

}  // namespace scenes
