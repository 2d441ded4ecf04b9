#pragma once
// The race screen's widgets: the on-screen riding controls ("mobile buttons"), the win and
// crash texts, and the end-of-ride panels the race controller shows.
class GameController1;

namespace scenes {

void buildRaceScreen(GameController1& controller);

}  // namespace scenes
