/*
 * Turns a camera into view and projection matrices, to be applied in that order.
 */
#include "engine/render/GlMatrices.h"

namespace engine::gl {

Matrix4x4 viewMatrix(const RenderCamera& camera) {
    Matrix4x4 mirror;
    mirror.at(2, 2) = -1;
    // The mirror goes on the left so it flips z after the camera transform, not world z before it.
    return mirror * camera.worldToCamera;
}

Matrix4x4 projectionMatrix(const RenderCamera& camera, float aspect) {
    if (camera.orthographic) {
        // Half extents: size 5 at aspect 2 spans -10..10 across and -5..5 up.
        const float h = camera.orthographicSize, w = camera.orthographicSize * aspect;
        return Matrix4x4::orthographic(-w, w, -h, h, camera.nearClip, camera.farClip);
    }
    return Matrix4x4::perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip);
}

}  // namespace engine::gl
