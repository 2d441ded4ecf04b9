/*
 * Asks the current engine's RenderSystem on every call, so a changed backend size shows at once.
 */
#include "engine/render/Screen.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine::Screen {

int width() { return Engine::current().subsystem<RenderSystem>().screenWidth(); }
int height() { return Engine::current().subsystem<RenderSystem>().screenHeight(); }

}  // namespace engine::Screen
