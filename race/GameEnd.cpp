#include "race/GameEnd.h"

#include "profile/Profile.h"
#include "ride/StopAI.h"

using namespace engine;

void GameEnd::OnEnable() {
    const std::string name = Profile::Name();
    const std::string opponent = Profile::OpponentName();
    // The opponent's stop decides it: the lose panel it opens 2.5 s after its arrival names it
    // the winner whether or not the player has crossed the line by then.
    const bool opponentWon = StopAI::opponentStoppedFirst();
    if (winner) winner->text = opponentWon ? opponent : name;
    if (loser) loser->text = opponentWon ? name : opponent;
}
