#include "race/OpponentResult.h"

#include "ride/StopAI.h"

// The opponent's stop volume decides it; without one (no opponent in the race) it is false.
bool opponentStoppedFirst() { return StopAI::instance && StopAI::instance->stop; }
