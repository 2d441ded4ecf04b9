#include "scenes/builders/LevelLook.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "scenes/art/Visuals.h"

namespace scenes {

void LevelLook::OnEnable() {
    // Whether there is fog, and its colour, is the race's to say (the race controller sets it
    // for environment races; a versus race keeps the scene's).
    engine::RenderSettings& look = engine::RenderSettings::current();
    const bool fog = look.fog;
    const engine::Color fogColor = look.fogColor;
    applyEnvironment(environment);
    look.fog = fog;
    look.fogColor = fogColor;
    // A headless ride draws nothing: it builds no backdrop either.
    const bool drawn = !engine::Engine::current().subsystem<engine::RenderSystem>().headless();
    if (track && !scenery_ && drawn) scenery_ = addScenery(gameObject(), environment, *track);
}

}  // namespace scenes
