#pragma once
// A versus track built in code: the player's scene plus the opponent's bike, placed and
// activated the way the race does it.
#include "ride/AIController.h"
#include "scenes/builders/OpponentBike.h"
#include "tests/track/TrackSceneFixture.h"

class AIOpponentFixture : public TrackSceneFixture {
protected:
    engine::GameObject* addOpponent(float x = 0) {
        opponent = scenes::buildOpponentBike("trial", 60);
        opponent->transform()->setPosition({x, 0.05f, 0});
        race->bikeAI = opponent;
        race->aiBody = opponent->transform()->getChild(1)->gameObject();
        opponent->setActive(true);
        return opponent;
    }
    AIController* ai() const { return AIController::instance.get(); }
    float opponentX() const { return race->aiBody->transform()->position().x; }

    engine::GameObject* opponent = nullptr;
};
