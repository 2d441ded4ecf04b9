#pragma once
// The bike's state after every frame as lines of text, for comparing rides: the headless ride's
// and the window's --trace.
#include <ostream>

// "seconds x y vx vy angle frontWheelY rearWheelY"
void writeBikeTraceHeader(std::ostream& out);
// One line for the player's bike at `seconds` of game time; nothing when there is no bike.
void writeBikeTraceLine(std::ostream& out, double seconds);
