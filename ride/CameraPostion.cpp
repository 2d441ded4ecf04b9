/*
 * Eases the chase camera to a new distance in two stages: a contact picks a view by the object's
 * name and restarts the blend, then Update() closes the gap frame by frame. Height and yaw are
 * handed to the camera at once.
 */
#include "ride/CameraPostion.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "ride/SmoothFollow.h"

using namespace engine;

void CameraPostion::Update() {
    if (!isTrigger) return;
    if (speed >= 1) {
        speed = 1;
    } else {
        speed += Time::deltaTime() * kBlendRate;
    }
    // Each frame covers the share `speed` of the gap that is left: at 0.5, a distance of 10 with a
    // goal of 6 becomes 8. At 1 the goal is met and then held.
    if (SmoothFollow* chase = SmoothFollow::instace.get())
        chase->distance = chase->distance + Mathf::clamp01(speed) * (newDistance - chase->distance);
}

bool CameraPostion::retarget(const std::string& name) {
    struct View {
        const char* name;
        float distance;
        bool setsHeight;
        float height;
        float yaw;
    };
    static constexpr View kViews[] = {
        {"CamPos", 6, true, 2, -30},
        {"CamPos (2)", 10, false, 0, -30},
        {"CamPos (3)", 19.47f, true, 6, 0},
        {"CamPos (4)", 10, true, 2, 60},
    };
    for (const View& v : kViews) {
        if (name != v.name) continue;
        newDistance = v.distance;
        if (SmoothFollow* chase = SmoothFollow::instace.get()) {
            if (v.setsHeight) chase->height = v.height;
            chase->pos = v.yaw;
        }
        speed = 0;
        isTrigger = true;
        if (name == "CamPos") Debug::log("CamPos");
        return true;
    }
    return false;
}

void CameraPostion::OnTriggerEnter(Collider* other) {
    if (other) retarget(other->gameObject()->name());
}
