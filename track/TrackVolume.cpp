/*
 * Groups the tagged colliders inside a volume by bike, so onEnter runs once per pass. Enter and
 * exit both find the bike through bikeOf and adjust its count in passes_. An entry lasts until
 * prune sees its count at zero or its bike gone.
 */
#include "track/TrackVolume.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace track {

GameObject* TrackVolume::bikeOf(GameObject* part) {
    GameObject* bike = part;
    for (Transform* t = part->transform()->parent(); t; t = t->parent()) {
        // The first parent with a different tag ends the climb, even if a matching one sits above
        // it.
        if (t->gameObject()->tag() == part->tag()) bike = t->gameObject();
        else break;
    }
    return bike;
}

void TrackVolume::prune() {
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(),
                                 [](const Pass& p) { return !p.bike || p.inside <= 0; }),
                  passes_.end());
}

int TrackVolume::bikesInside() const {
    return static_cast<int>(std::count_if(passes_.begin(), passes_.end(), [](const Pass& p) { return p.bike && p.inside > 0; }));
}

void TrackVolume::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject() || !other->gameObject()->compareTag(reactsTo())) return;
    prune();
    GameObject* bike = bikeOf(other->gameObject());
    for (Pass& p : passes_) {
        if (p.bike.get() != bike) continue;
        ++p.inside;
        return;
    }
    // A body and then a fork entering take the count to 1, then 2; only the first reaches onEnter.
    passes_.push_back({bike, 1});
    onEnter(other);
}

void TrackVolume::OnTriggerExit(Collider* other) {
    if (!other || !other->gameObject() || !other->gameObject()->compareTag(reactsTo())) return;
    GameObject* bike = bikeOf(other->gameObject());
    for (Pass& p : passes_)
        if (p.bike.get() == bike) --p.inside;
    prune();
}

std::string logNumber(float v) {
    char buf[32];
    // %g keeps six significant digits, so 1234567 is logged as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace track
