/*
 * Forwards the global physics calls to the PhysicsWorld of the current Engine, so callers need no
 * world of their own. It keeps no state: settings and query results come from that world, and the
 * limits on them are applied there.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

namespace {
// Looked up on every call and not cached, since a stored reference would dangle once its Engine is
// gone.
PhysicsWorld& world() { return PhysicsWorld::current(); }
}  // namespace

Vector3 gravity() { return world().gravity(); }
void setGravity(Vector3 g) { world().setGravity(g); }

bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
             QueryTriggerInteraction triggers) {
    return world().raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool raycastAsStepped(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      QueryTriggerInteraction triggers) {
    return world().raycastAsStepped(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask,
             QueryTriggerInteraction triggers) {
    // The world's query needs somewhere to put the hit; here just the yes or no is passed on.
    RaycastHit ignored;
    return world().raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

void ignoreLayerCollision(int a, int b, bool ignore) { world().ignoreLayerCollision(a, b, ignore); }
bool getIgnoreLayerCollision(int a, int b) { return world().getIgnoreLayerCollision(a, b); }
void ignoreCollision(Collider* a, Collider* b, bool ignore) { world().ignoreCollision(a, b, ignore); }
bool getIgnoreCollision(const Collider* a, const Collider* b) { return world().getIgnoreCollision(a, b); }

int subSteps() { return world().subSteps(); }
// The world clamps the count: 0 becomes 1 and 100 becomes 64.
void setSubSteps(int n) { world().setSubSteps(n); }
int solverIterations() { return world().solverIterations(); }
void setSolverIterations(int n) { world().setSolverIterations(n); }

void syncTransforms() { world().syncTransforms(); }

}  // namespace engine::Physics
