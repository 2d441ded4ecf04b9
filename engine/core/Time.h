#pragma once
// Game time. deltaTime is scaled by timeScale; inside FixedUpdate and physics it is the fixed step.

namespace engine::Time {

float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
float timeScale();
void setTimeScale(float scale);
// Game seconds since start (stalls while the time scale is 0).
double time();
double fixedTime();
double realtimeSinceStartup();
long long frameCount();
bool inFixedStep();
// Whether the game is paused by something covering it (Engine::pauseGame).
bool gamePaused();

}  // namespace engine::Time
