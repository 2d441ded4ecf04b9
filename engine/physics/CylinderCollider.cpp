/*
 * Builds, ray casts and measures a cylinder from one radius and half height, so the three agree
 * for a given scale. scaled() supplies both numbers to the other methods.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

void CylinderCollider::scaled(Vector3 s, float& r, float& halfHeight) const {
    float full;
    scaledRadiusAndHeight(s, r, full);
    halfHeight = full * 0.5f;
}

std::unique_ptr<btCollisionShape> CylinderCollider::createShape(Vector3 s, bool) const {
    float r, hh;
    scaled(s, r, hh);
    std::unique_ptr<btCylinderShape> shape;
    switch (shapes::axis(direction())) {
        // Bullet takes half extents, so the half height goes in the slot of the chosen axis and
        // the radius in the other two.
        case 0:
            shape = std::make_unique<btCylinderShapeX>(btVector3(hh, r, r));
            break;
        case 2:
            shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, hh));
            break;
        default:
            shape = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
            break;
    }
    // The margin follows the smaller dimension, so a thin disc gets one to suit its thickness.
    // Bullet takes it out of the inner shape, leaving the outer size unchanged.
    shape->setMargin(shapes::marginFor(std::min(r, hh)));
    return shape;
}

shapes::RayOutcome CylinderCollider::intersectLocal(Vector3 o, Vector3 d, float maxDistance,
                                                    shapes::LocalHit& hit) const {
    float r, hh;
    scaled(builtScale(), r, hh);
    return shapes::rayCylinder(o, d, shapes::axis(direction()), r, hh, maxDistance, hit);
}

float CylinderCollider::volume(Vector3 s) const {
    float r, hh;
    scaled(s, r, hh);
    return shapes::Pi * r * r * 2 * hh;
}

}  // namespace engine
