#include "race/GameEnd.h"

#include "profile/Profile.h"
#include "ride/StopAI.h"

using namespace engine;

void GameEnd::OnEnable() {
    const std::string stored = Profile::Name();
    const std::string name = stored.empty() ? unnamedPlayer : stored;
    const std::string opponent = Profile::OpponentName();
    // The opponent won when it reached its stop first, whether or not the player has crossed
    // the line since: a player who never gets there has lost too, and is not named the winner.
    const bool opponentWon = StopAI::opponentStoppedFirst();
    if (winner) winner->text = opponentWon ? opponent : name;
    if (loser) loser->text = opponentWon ? name : opponent;
}
