/*
 * Exposes the current engine's clock as free functions, looked up again on each call. While the
 * clock is in a fixed step, deltaTime and time return the fixed values, so the same component code
 * works in both phases.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine::Time {

static Engine::Clock& clock() { return Engine::current().clock(); }

float deltaTime() { return clock().inFixedStep ? clock().fixedDeltaTime : clock().deltaTime; }
float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float fixedDeltaTime() { return clock().fixedDeltaTime; }
void setFixedDeltaTime(float seconds) {
    // Zero, negative and NaN steps fail this test and leave the old step in place.
    if (seconds > 0) clock().fixedDeltaTime = seconds;
}
float timeScale() { return clock().timeScale; }
void setTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
double time() { return clock().inFixedStep ? clock().fixedTime : clock().time; }
double fixedTime() { return clock().fixedTime; }
double realtimeSinceStartup() { return clock().realtime; }
long long frameCount() { return clock().frameCount; }
bool inFixedStep() { return clock().inFixedStep; }
bool gamePaused() { return Engine::current().gamePaused(); }

}  // namespace engine::Time
