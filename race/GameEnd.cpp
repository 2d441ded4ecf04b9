#include "race/GameEnd.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"
#include "race/LevelComplete.h"
#include "ride/StopAI.h"

using namespace engine;

void GameEnd::OnEnable() {
    const std::string name = Prefs::getString(ProfileKeys::Name);
    const std::string opponent = Prefs::getString(ProfileKeys::OpponentName);
    const bool opponentWon = StopAI::opponentStoppedFirst() && LevelComplete::instance && LevelComplete::instance->player;
    if (winner) winner->text = opponentWon ? opponent : name;
    if (loser) loser->text = opponentWon ? name : opponent;
}
