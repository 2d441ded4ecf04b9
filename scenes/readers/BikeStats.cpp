#include "scenes/readers/BikeStats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace scenes {
namespace {

using Json = nlohmann::json;

// The world the bike rides in (engine defaults): a fixed step, gravity and the track's grip.
constexpr float kStep = 0.02f;         // s
constexpr float kGravity = 9.81f;      // m/s²
constexpr float kTrackFriction = 0.6f; // contact grip is the mean of the two surfaces'
// Share of the bike's weight the rear tyre grips with at full throttle, and how sharply the
// tyre's grip and the drive hand over where they meet (a power mean: the tyre already slips a
// little before the drive is spent), fitted to rides on test/flat (the four store bikes reach
// 15 m/s in 1.54-2.82 s on their own tyres, 1.36-2.20 s on race slicks).
constexpr float kRearShareUnderThrottle = 0.8f;
constexpr float kGripDriveHandOver = 6;
// The bars' full marks: top speed, the mean acceleration from 0 to 15 m/s, and the stability
// and suspension scales (1 is the test bike's suspension).
constexpr float kFullSpeed = 25.0f;         // m/s
constexpr float kFullAcceleration = 10.0f;  // m/s²
constexpr float kStabilityLow = 0.4f, kStabilityHigh = 1.4f;
constexpr float kFullSuspension = 1.5f;

float num(const Json& j, const char* a, const char* b) { return j.at(a).at(b).get<float>(); }
float x(const Json& v) { return v.at(0).get<float>(); }
float y(const Json& v) { return v.at(1).get<float>(); }

Json* valueAt(Json& bike, const std::string& path) {
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string section = path.substr(0, dot), key = path.substr(dot + 1);
    if (!bike.contains(section) || !bike[section].is_object()) return nullptr;
    return &bike[section][key];
}

}  // namespace

const std::vector<std::string>& tunableBikeValues() {
    static const std::vector<std::string> values = {
        "body.mass",         "body.drag",         "wheels.mass",      "wheels.friction", "wheels.rearFriction",
        "frontFork.spring",  "frontFork.damper",  "frontFork.travel", "rearFork.spring", "rearFork.damper",
        "drive.speed",       "drive.groundedWeightFactor",            "drive.inAirRotationSpeed",
        "drive.brakeGrip"};
    return values;
}

Json fitParts(Json bike, const PartPhysics& parts) {
    if (parts.empty()) return bike;
    // Values a file may leave to their defaults start there: the rear tyre grips like the
    // front, the frame has no drag, the locked rear tyre grips as it rolls.
    if (bike.contains("wheels") && bike["wheels"].is_object() && !bike["wheels"].contains("rearFriction"))
        bike["wheels"]["rearFriction"] = bike["wheels"].value("friction", 1.0f);
    if (bike.contains("body") && bike["body"].is_object() && !bike["body"].contains("drag")) bike["body"]["drag"] = 0.0f;
    if (bike.contains("drive") && bike["drive"].is_object() && !bike["drive"].contains("brakeGrip"))
        bike["drive"]["brakeGrip"] = 1.0f;
    for (const auto& [path, factor] : parts) {
        Json* v = valueAt(bike, path);
        if (v && v->is_number()) *v = v->get<float>() * factor;
    }
    return bike;
}

BikeStats bikeStats(const Json& bike) {
    const Json& wheels = bike.at("wheels");
    const Json& body = bike.at("body");
    const float r = wheels.at("radius").get<float>();
    const float wheelMass = wheels.at("mass").get<float>();
    const float bodyMass = body.at("mass").get<float>();
    const float drag = body.value("drag", 0.0f);
    const float cap = num(bike, "drive", "speed");  // drive torque (N·m) and wheel spin cap (rad/s)
    const float lean = num(bike, "drive", "groundedWeightFactor") * kStep * 100;  // N·m
    const float rearGrip = 0.5f * (wheels.value("rearFriction", wheels.at("friction").get<float>()) + kTrackFriction);
    const float rearX = x(wheels.at("rear")), frontX = x(wheels.at("front"));

    // Mass and its centre: frame, wheels, forks (at their middles) and the rider's limbs.
    float mass = 0, mx = 0, my = 0;
    auto add = [&](float m, float px, float py) {
        mass += m;
        mx += m * px;
        my += m * py;
    };
    add(bodyMass, x(body.at("position")), y(body.at("position")));
    add(wheelMass, rearX, y(wheels.at("rear")));
    add(wheelMass, frontX, y(wheels.at("front")));
    const Json& ff = bike.at("frontFork");
    add(ff.at("mass").get<float>(), 0.5f * (frontX + x(ff.at("top"))), 0.5f * (y(wheels.at("front")) + y(ff.at("top"))));
    const Json& rf = bike.at("rearFork");
    add(rf.at("mass").get<float>(), 0.5f * (rearX + x(rf.at("pivot"))), 0.5f * (y(wheels.at("rear")) + y(rf.at("pivot"))));
    for (const Json& limb : bike.at("rider").at("limbs"))
        add(limb.at("mass").get<float>(), 0.5f * (x(limb.at("from")) + x(limb.at("to"))),
            0.5f * (y(limb.at("from")) + y(limb.at("to"))));
    if (mass <= 0) throw std::invalid_argument("a bike without mass");
    const float cx = mx / mass, cy = my / mass;

    // The rear wheel's push: what the tyre grips (at full throttle most of the weight moves onto
    // the rear wheel), the drive torque at the tyre, and near the spin cap only what the drive can still
    // add to a wheel of that inertia each step (a sphere: 0.4·m·r²). The frame's drag holds the
    // bike back.
    const float gripForce = rearGrip * kGravity * mass * kRearShareUnderThrottle;
    const float driveForce = cap / r;
    const float capStiffness = 0.4f * wheelMass / kStep;  // N per m/s below the cap's speed
    const float pull = std::pow(std::pow(gripForce, -kGripDriveHandOver) + std::pow(driveForce, -kGripDriveHandOver),
                                -1 / kGripDriveHandOver);
    auto push = [&](float v) { return std::min(pull, capStiffness * std::max(0.0f, cap * r - v)); };

    BikeStats s;
    s.topSpeed = cap * r * capStiffness / (capStiffness + bodyMass * drag);
    float v = 0, t = 0;
    constexpr float kDt = 0.005f, kGiveUp = 30.0f;
    while (v < 15.0f && t < kGiveUp) {
        v += (push(v) - bodyMass * drag * v) / mass * kDt;
        t += kDt;
    }
    s.zeroTo15 = t;
    // Gravity's hold on the front against the lean and the drive's push below the centre of mass.
    s.stability = mass * kGravity * (cx - rearX) / (lean + push(0) * cy);
    s.suspension = 0.5f * ff.at("travel").get<float>() / 0.10f * std::sqrt(ff.at("damper").get<float>() / 45.0f) +
                   0.5f * rf.at("damper").get<float>() / 20.0f;

    s.speedBar = std::clamp(s.topSpeed / kFullSpeed, 0.0f, 1.0f);
    s.accelerationBar = std::clamp(15.0f / s.zeroTo15 / kFullAcceleration, 0.0f, 1.0f);
    s.balanceBar = std::clamp(0.75f * (s.stability - kStabilityLow) / (kStabilityHigh - kStabilityLow) +
                                  0.25f * s.suspension / kFullSuspension,
                              0.0f, 1.0f);
    return s;
}

}  // namespace scenes
