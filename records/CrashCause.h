#pragma once
// What crashed, in the player's words: "Head hit the ground" from the crash contact the rider
// logged ("head trigger hit ground 3").
#include <string>

namespace records {

// "" when `contact` is not a crash contact as BodyTrigger writes it ("LIMB trigger hit OBJECT").
std::string crashCauseText(const std::string& contact);

}  // namespace records
