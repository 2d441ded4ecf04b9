#pragma once
// The bike template: builds the jointed bike-and-rider assembly from a bike data file.
//
//   Bike (tag "Player", Motorcycle_Controller)
//     0 rider        limbs on layer "Ragdoll", each with a trigger child carrying BodyTrigger
//     1 body         the frame: camera target, engine sound
//     2 frontFork    sprung slider to the body
//     3 rearFork     sprung swingarm on a pivot
//     4 frontWheel
//     5 rearWheel
//     6 dirt         the dirt spray
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Template.h"
#include "scenes/readers/BikeLook.h"

namespace scenes {

// The template for a bike file under assets/bikes/ ("trial" reads assets/bikes/trial.json),
// painted with `look`. Throws AssetError when the file is malformed.
// `parts` are the fitted parts' factors on the file's physical values (scenes/readers/BikeStats).
engine::Template bikeTemplate(const std::string& bikeName = "trial", const BikeLook& look = {},
                              const std::vector<std::pair<std::string, float>>& parts = {});

// Why the bike file with these fitted parts' factors makes no bike (the message names the file,
// line and field), or "" when it does: a replay from the data folder may name any factors.
std::string bikeProblem(const std::string& bikeName, const std::vector<std::pair<std::string, float>>& parts);

// The frame, fork and wheel geometry of a bike file, for models that only show the bike.
struct BikeShape {
    engine::Vector2 bodyPosition;
    engine::Vector3 bodySize;
    engine::Color bodyColor;
    float wheelRadius = 0, wheelWidth = 0;
    engine::Vector2 rearAxle, frontAxle;
    engine::Vector2 forkTop;      // where the front fork meets the frame
    float forkWidth = 0;
    engine::Vector2 swingPivot;   // where the rear fork meets the frame
    float swingWidth = 0;
};
BikeShape bikeShape(const std::string& bikeName);

}  // namespace scenes
