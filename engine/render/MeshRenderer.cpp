/*
 * Hands the renderer's own pointer to the current engine's RenderSystem on enable and withdraws it
 * on disable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::OnEnable() { Engine::current().subsystem<RenderSystem>().add(this); }
void MeshRenderer::OnDisable() { Engine::current().subsystem<RenderSystem>().remove(this); }

}  // namespace engine
