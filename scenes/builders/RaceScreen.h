#pragma once
// The race screen's widgets: the on-screen riding controls ("mobile buttons"), the win and
// crash texts, and the end-of-ride panels the race controller shows.
class GameController1;

namespace records {
class RunViewer;
}

namespace scenes {

// Also puts the race HUD (records/RaceHud) on the controller's object.
void buildRaceScreen(GameController1& controller);
// The bar of a watched run: what is watched, its speed, and pause, 0.25x, 0.5x, 1x, restart, exit.
void buildWatchBar(GameController1& controller, records::RunViewer& viewer);

}  // namespace scenes
