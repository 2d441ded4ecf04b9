#pragma once
// Whether the computer opponent reached its stop volume before the player finished: the
// opponent's stop volume decides it; without an opponent in the race it is false.
bool opponentStoppedFirst();
