#include "race/GameEnd.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"
#include "race/LevelComplete.h"
#include "ride/StopAI.h"

using namespace engine;

namespace {
// The opponent reached its stop before the player finished.
bool opponentStopped() { return StopAI::instance && StopAI::instance->stop; }
}  // namespace

void GameEnd::OnEnable() {
    const std::string name = Prefs::getString(ProfileKeys::Name);
    const std::string opponent = Prefs::getString(ProfileKeys::OpponentName);
    const bool opponentWon = opponentStopped() && LevelComplete::instance && LevelComplete::instance->player;
    if (winner) winner->text = opponentWon ? opponent : name;
    if (loser) loser->text = opponentWon ? name : opponent;
}
