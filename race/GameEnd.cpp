#include "race/GameEnd.h"

#include "profile/Profile.h"
#include "race/LevelComplete.h"
#include "ride/StopAI.h"

using namespace engine;

void GameEnd::OnEnable() {
    const std::string name = Profile::Name();
    const std::string opponent = Profile::OpponentName();
    const bool opponentWon = StopAI::opponentStoppedFirst() && LevelComplete::instance && LevelComplete::instance->player;
    if (winner) winner->text = opponentWon ? opponent : name;
    if (loser) loser->text = opponentWon ? name : opponent;
}
