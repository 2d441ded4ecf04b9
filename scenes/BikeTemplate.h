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
#include <string>

#include "engine/core/Template.h"

namespace scenes {

// The template for a bike file under assets/bikes/ ("trial" reads assets/bikes/trial.json).
// Throws AssetError when the file is malformed.
engine::Template bikeTemplate(const std::string& bikeName = "trial");

}  // namespace scenes
