/*
 * Folds the raw bytes of the bike's body poses and velocities into one running 64-bit hash, so two
 * states match only if their floats agree bit for bit, barring a collision.
 */
#include "records/BikeState.h"

#include <cstring>

#include "ride/Motorcycle_Controller.h"

namespace records {

namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(float v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

std::uint64_t bikeStateHash() {
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!bike) return 0;
    Fnv f;
    // The hash depends on order: rearranging these bodies or the floats below changes every
    // fingerprint.
    for (const auto* body : {&bike->body, &bike->frontFork, &bike->rearFork, &bike->frontWheel, &bike->rearWheel}) {
        if (!*body) continue;
        const engine::Vector3 p = (*body)->position(), v = (*body)->velocity();
        const engine::Quaternion q = (*body)->rotation();
        for (float x : {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w}) f.add(x);
    }
    return f.h;
}

}  // namespace records
