#pragma once
// The view and projection matrices the GL backend draws with. The world is left-handed
// (z into the screen); OpenGL's eye space is right-handed looking down -z. The view matrix
// mirrors z, so the rest is textbook OpenGL; the mirror turns the winding over, which is
// why the backend treats clockwise triangles as front faces.
#include "engine/core/MathTypes.h"
#include "engine/render/RenderBackend.h"

namespace engine::gl {

// World to GL eye space: the camera's left-handed view followed by z -> -z.
Matrix4x4 viewMatrix(const RenderCamera& camera);
// GL eye space to clip space (perspective or orthographic).
Matrix4x4 projectionMatrix(const RenderCamera& camera, float aspect);

}  // namespace engine::gl
