#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Heights a little below the ground still count: a wheel sinks into soft contact.
// The ray starts this much above the object for the same reason.
constexpr float kBelowGroundTolerance = 0.05f;

bool findGround(Vector3 origin, float maxDistance, unsigned layerMask, float fallbackY, Vector3& point,
                Vector3& normal) {
    if (Engine::current().findSubsystem<PhysicsWorld>()) {
        // Start a little above the object's origin in case it sits exactly on the surface.
        RaycastHit hit;
        const Vector3 start = origin + Vector3{0, kBelowGroundTolerance, 0};
        if (!Physics::raycastAsStepped(start, Vector3::down(), hit, maxDistance + kBelowGroundTolerance, layerMask))
            return false;
        point = hit.point;
        normal = hit.normal.y > 0 ? hit.normal : Vector3::up();
        return true;
    }
    const float height = origin.y - fallbackY;
    if (height < -kBelowGroundTolerance || height > maxDistance) return false;
    point = {origin.x, fallbackY, origin.z};
    normal = {0, 1, 0};
    return true;
}
}  // namespace

void BlobShadow::place() {
    const Vector3 origin = transform()->position();
    Vector3 point, normal;
    visible_ = findGround(origin, maxDistance_, layerMask_, fallbackGroundHeight_, point, normal);
    if (!visible_) {
        currentOpacity_ = 0;
        return;
    }
    groundPoint_ = point;
    groundNormal_ = normal;
    const float height = std::max(0.0f, origin.y - point.y);
    const float fade = maxDistance_ > 0 ? 1.0f - std::min(1.0f, height / maxDistance_) : 1.0f;
    currentOpacity_ = opacity_ * fade * fade;
    visible_ = currentOpacity_ > 0.002f;
}

void BlobShadow::OnEnable() { Engine::current().subsystem<RenderSystem>().add(this); }
void BlobShadow::OnDisable() {
    visible_ = false;
    Engine::current().subsystem<RenderSystem>().remove(this);
}

}  // namespace engine
