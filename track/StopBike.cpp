#include "track/StopBike.h"

#include "engine/anim/Animation.h"
#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "track/TrackTargets.h"

using namespace engine;

Ref<StopBike> StopBike::instance;
static const engine::ClassSlot instanceSlot("StopBike::instance", StopBike::instance);

namespace {
constexpr double kStepSlack = 1e-6;  // game time adds up fixed steps in floating point
}

void StopBike::onEnter(Collider*) {
    GameObject* bike = track::racePlayerBike();
    if (!bike || !parentObj) return;
    // While a bike is being carried, its parent is the carrier: recording that again would
    // leave the bike on the carrier for good.
    if (carrying()) return;
    tempObj = bike->transform()->parent();
    childObj = bike;
    track::setBikeSpeed(0);
    bike->transform()->setParent(parentObj->transform());
    if (auto* animation = parentObj->getComponent<Animation>()) animation->setEnabled(true);
    carrying_ = true;
    releaseAt_ = Time::fixedTime() + kCarrySeconds;
}

void StopBike::FixedUpdate() {
    if (carrying_ && Time::fixedTime() + kStepSlack >= releaseAt_) RevertParent();
}

void StopBike::RevertParent() {
    carrying_ = false;
    if (parentObj && parentObj->transform()->childCount() > 0)
        parentObj->transform()->getChild(0)->gameObject()->setActive(false);
    track::setBikeSpeed(kSpeedAfter);
    if (childObj) childObj->transform()->setParent(tempObj ? tempObj.get() : nullptr);
}
