/*
 * Writes the riding bike's motion as space-separated text, one line per call, with the columns in
 * the order the header line names them.
 */
#include "app/BikeTrace.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "ride/Motorcycle_Controller.h"

void writeBikeTraceHeader(std::ostream& out) { out << "seconds x y vx vy angle frontWheelY rearWheelY\n"; }

void writeBikeTraceLine(std::ostream& out, double seconds) {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!bike || !bike->body) return;
    const engine::Vector3 p = bike->body->position(), v = bike->body->velocity();
    // A missing wheel writes 0, so each line keeps its eight columns.
    out << seconds << ' ' << p.x << ' ' << p.y << ' ' << v.x << ' ' << v.y << ' '
        << bike->body->transform()->eulerAngles().z << ' ' << (bike->frontWheel ? bike->frontWheel->position().y : 0)
        << ' ' << (bike->rearWheel ? bike->rearWheel->position().y : 0) << '\n';
}
