/*
 * Replays the saved best run as a see-through copy of the player's bike. Start loads the track,
 * the first LateUpdate that finds a bike checks the track against it and builds the copy, and
 * later frames only move it. An empty track_ means no ghost: nothing is loaded, or build has
 * refused it, and LateUpdate then returns at once.
 */
#include "records/GhostRider.h"

#include <filesystem>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "profile/GhostSetting.h"
#include "records/ReplayFile.h"
#include "records/RideRecorder.h"
#include "records/RideRecords.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

namespace records {

Ref<GhostRider> GhostRider::instance;
static const ClassSlot instanceSlot("GhostRider::instance", GhostRider::instance);

// The first mismatch gives the message, and an empty string means the ghost may ride. The level
// name comes before the version because versions are compared for the current level only.
std::string GhostRider::refusalFor(const GhostTrack& ghost, const std::string& level, int bikeBodies) {
    if (ghost.level != level) return "The saved best run is of " + ghost.level + ", not " + level + ".";
    if (ghost.levelVersion != levelVersionOf(level))
        return "The best run was ridden on an older version of this level, so its ghost does not ride along.";
    if (ghost.bodies != bikeBodies) return "The best run was ridden on another bike, so its ghost does not ride along.";
    if (ghost.samples.empty()) return "The saved best run holds no ride.";
    return "";
}

void GhostRider::Start() {
    if (level.empty() || !GhostSetting::ghostOn()) return;
    const std::filesystem::path path = RideRecords::bestGhostPath(level);
    // With an error code, a failed lookup counts as no file instead of throwing out of Start.
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    try {
        // An unreadable file costs only the ghost: track_ stays empty and the race goes on.
        track_ = loadGhost(path.string());
    } catch (const std::exception& e) {
        refusal_ = "The saved best run cannot be read, so its ghost does not ride along.";
        Debug::logWarning(std::string("no ghost: ") + e.what());
    }
}

// The player's bike, stripped to its looks: for each body, its meshes at their places on it.
void GhostRider::build() {
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    // Without a bike yet, ghostRoot_ stays unset, so LateUpdate tries again on the next frame.
    if (!bike) return;
    const std::vector<GameObject*> source = ghostBodies(bike->gameObject());
    refusal_ = refusalFor(*track_, level, static_cast<int>(source.size()));
    if (!refusal_.empty()) {
        Debug::logWarning("no ghost: " + refusal_);
        // Dropping the track makes the refusal final; otherwise the check and its warning would
        // repeat every frame.
        track_.reset();
        return;
    }
    GameObject* root = GameObject::create("Ghost");
    ghostRoot_ = root;
    for (GameObject* body : source) {
        GameObject* ghost = GameObject::create("ghost " + body->name(), root->transform());
        bodies_.push_back(ghost);
        // bodies_ and depths_ grow together, so one index serves both in place(). The depth is
        // taken once, here, because a pose carries only x, y and an angle.
        depths_.push_back(body->transform()->position().z);
        const Transform* b = body->transform();
        const Vector3 bodyScale = b->lossyScale();
        // An explicit stack walks the body's subtree, starting with the body itself, whose own
        // mesh counts too.
        std::vector<Transform*> todo{body->transform()};
        while (!todo.empty()) {
            Transform* t = todo.back();
            todo.pop_back();
            if (auto* r = t->gameObject()->getComponent<MeshRenderer>()) {
                GameObject* look = GameObject::create(t->gameObject()->name(), ghost->transform());
                Transform* lt = look->transform();
                // Position and rotation are taken relative to the body, however deep the mesh
                // sits, so the copy can hang directly under the ghost body and the levels between
                // are not needed.
                lt->setLocalPosition(b->inverseTransformPoint(t->position()));
                lt->setLocalRotation(b->rotation().inverse() * t->rotation());
                const Vector3 s = t->lossyScale();
                lt->setLocalScale({s.x / bodyScale.x, s.y / bodyScale.y, s.z / bodyScale.z});
                // The alpha is changed on a local copy of the material, which leaves the player's
                // bike opaque.
                Material m = r->material();
                m.color.a = opacity;
                look->addComponent<MeshRenderer>(r->mesh(), m);
            }
            for (int i = 0; i < t->childCount(); ++i) {
                Transform* child = t->getChild(i);
                // A child with its own body is a ghost body of its own.
                if (!child->gameObject()->getComponent<Rigidbody>()) todo.push_back(child);
            }
        }
    }
}

void GhostRider::place(double step) {
    const std::vector<GhostPose> poses = track_->posesAt(step);
    // Poses pair with bodies by index, in the order ghostBodies gave them; the shorter list ends
    // the loop.
    for (std::size_t i = 0; i < bodies_.size() && i < poses.size(); ++i) {
        if (!bodies_[i]) continue;
        bodies_[i]->transform()->setPositionAndRotation({poses[i].x, poses[i].y, depths_[i]},
                                                        Quaternion::euler(0, 0, poses[i].angle));
    }
}

void GhostRider::LateUpdate() {
    if (!track_) return;
    if (!ghostRoot_) {
        build();
        if (!ghostRoot_) return;
    }
    // On the ride's clock, between fixed steps too, so the ghost glides at any frame rate.
    const RideRecorder* recorder = RideRecorder::instance.get();
    // Until the recorder has started, the step stays 0 and the ghost waits at the beginning of its
    // track.
    double step = 0;
    if (recorder && recorder->started()) {
        const double dt = Time::fixedDeltaTime();
        // The accumulator is the time left over since the last fixed step. With 120 steps done,
        // 0.005 s left over and a step of 0.02 s, this gives 120.25. A zero step length would
        // divide by zero, so the fraction is then dropped.
        step = static_cast<double>(recorder->steps()) + (dt > 0 ? Engine::current().clock().fixedAccumulator / dt : 0);
    }
    place(step);
}

}  // namespace records
