#include "race/OpponentResult.h"

// The opponent's stop volume arrives with the opponent rider; until then no opponent stops.
bool opponentStoppedFirst() { return false; }
