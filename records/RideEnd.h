#pragma once
// When a ride ends, as every watcher of it reads it (the headless runner, the game's records).
namespace records {

// The player's bike crossed the finish line: the rider touched it, or a bike part entered the
// finish volume first.
bool reachedFinish();

}  // namespace records
