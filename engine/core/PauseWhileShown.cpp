/*
 * Turns enable and disable into one matched pauseGame() and resumeGame() pair; holding_ stops a
 * repeated call of either from unbalancing it.
 */
#include "engine/core/PauseWhileShown.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void PauseWhileShown::Awake() { gameObject()->setRunsWhileGamePaused(true); }

void PauseWhileShown::OnEnable() {
    if (holding_) return;
    holding_ = true;
    Engine::current().pauseGame();
}

void PauseWhileShown::OnDisable() {
    if (!holding_) return;
    holding_ = false;
    Engine::current().resumeGame();
}

}  // namespace engine
