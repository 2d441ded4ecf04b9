#include "track/StopBike.h"

#include "engine/anim/Animation.h"
#include "engine/core/ClassState.h"
#include "track/TrackTargets.h"

using namespace engine;

Ref<StopBike> StopBike::instance;
static const engine::ClassSlot instanceSlot("StopBike::instance", StopBike::instance);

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
    startSequence("RevertParent", RevertParent());
}

Sequence StopBike::RevertParent() {
    co_await wait(kCarrySeconds);
    if (parentObj && parentObj->transform()->childCount() > 0)
        parentObj->transform()->getChild(0)->gameObject()->setActive(false);
    track::setBikeSpeed(kSpeedAfter);
    if (childObj) childObj->transform()->setParent(tempObj ? tempObj.get() : nullptr);
}
