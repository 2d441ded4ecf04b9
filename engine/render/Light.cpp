/*
 * Adds the light to the current engine's RenderSystem on enable, removes it on disable, and takes
 * its direction from the transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Vector3 Light::direction() const { return transform()->forward().normalized(); }

// The squares sum to 0.9964, so normalizing lengthens this only slightly.
Vector3 Light::defaultDirection() { return Vector3{0.42f, -0.78f, 0.46f}.normalized(); }

void Light::OnEnable() { Engine::current().subsystem<RenderSystem>().add(this); }
void Light::OnDisable() { Engine::current().subsystem<RenderSystem>().remove(this); }

}  // namespace engine
