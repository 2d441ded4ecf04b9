/*
 * Assembles the garage's 3D stage from boxes, struts and wheel visuals: a room, a model per
 * catalogue bike carrying its part levels, and the poses the store camera moves between. A caller
 * asks for the existing showroom first, and building happens only when no object with the
 * showroom's name is found. Both routes return handles to the root, the bikes in catalogue order
 * and the store camera, and leave the cover for the caller to set. The object names are therefore
 * part of the contract, since the lookup route finds the root and the bikes by them.
 */
#include "scenes/builders/GarageShowroom.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "garage/BikeCustomization.h"
#include "garage/ShowAllUpGrades.h"
#include "garage/StoreCamera.h"
#include "scenes/art/GarageIcons.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/art/Visuals.h"

using namespace engine;

namespace scenes {
namespace {

const char* const kShowroom = "Showroom";
constexpr float kCamSpeed = 2.5f;  // per second: a glide of about a second between poses

// The new object hangs under the parent's transform, so the parent must not be null.
GameObject* group(const std::string& name, GameObject* parent) {
    return GameObject::create(name, parent->transform());
}

GameObject* box(const std::string& name, GameObject* parent, Vector3 at, Vector3 size, Color color,
                Quaternion rotation = Quaternion::identity()) {
    GameObject* o = GameObject::create(name, parent->transform());
    o->transform()->setLocalPosition(at);
    o->transform()->setLocalRotation(rotation);
    addBoxVisual(o, size, color);
    return o;
}

// A bar between two points of the bike's plane, at depth z.
GameObject* strut(const std::string& name, GameObject* parent, Vector2 from, Vector2 to, float width, float z,
                  Color color) {
    const Vector2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A box's length runs along y, so the bar's angle from the x axis is turned back by 90
    // degrees. A bar straight up has atan2 = 90 and gets 0; one along +x has atan2 = 0 and gets
    // -90.
    const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
    return box(name, parent, {(from.x + to.x) / 2, (from.y + to.y) / 2, z}, {width, length, width}, color,
               Quaternion::euler(0, 0, angle));
}

// Scales the colour channels and keeps alpha. Nothing is clamped, so a factor above 1 can pass
// full brightness: 0.9 * 1.15 = 1.035.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// One bike's model with every part level, and its catalogue records pointing at them.
GameObject* buildBikeModel(const CatalogueBike& entry, const std::vector<CatalogueWheel>& wheels, int number,
                           GameObject* parent) {
    const BikeShape s = bikeShape(entry.bike);
    GameObject* bike = group("bike " + std::to_string(number), parent);
    // Centre the wheelbase over the turntable.
    const float mid = (s.rearAxle.x + s.frontAxle.x) / 2;
    // Parts are placed in the bike's own coordinates, so shifting the root by -mid is enough to
    // centre them all: axles at -0.6 and 0.8 give mid 0.1 and a shift of -0.1. The height 0.06 is
    // the turntable's top, a disc 0.06 thick centred at 0.03.
    bike->transform()->setLocalPosition({-mid, 0.06f, 0});
    auto* parts = bike->addComponent<BikeCustomization>();
    auto* show = bike->addComponent<ShowAllUpGrades>();
    BikeCustomization::BikeParts& p = parts->bikeparts;

    GameObject* bodies = group("body parts", bike);
    GameObject* engines = group("engine parts", bike);
    GameObject* forks = group("front fork parts", bike);
    GameObject* arms = group("rear fork parts", bike);
    GameObject* wheelSets = group("wheel sets", bike);
    const Vector3 bp{s.bodyPosition.x, s.bodyPosition.y, 0};
    const Vector3 size = s.bodySize;

    // In each part loop the level u is the object's name and its index in both the catalogue
    // record list and the ShowAllUpGrades list. Skipping or reordering an entry in one list would
    // make them disagree.
    for (int u = 0; u < static_cast<int>(entry.parts[kBodyPart].size()); ++u) {
        const CataloguePart& part = entry.parts[kBodyPart][u];
        GameObject* o = group(std::to_string(u), bodies);
        o->transform()->setLocalPosition(bp);
        // Higher levels sit lower and longer: a sleeker tank.
        const float stretch = 1.0f + 0.05f * u;
        // At level 2 the stretch is 1.1 and the height factor 0.8 - 0.1 = 0.7. The height factor
        // reaches zero at level 16, which bounds how many levels this formula can draw.
        box("tank", o, {0.12f, 0.04f, 0}, {size.x * 0.55f * stretch, size.y * (0.8f - 0.05f * u), size.z}, part.color);
        box("seat", o, {-0.28f, 0.10f, 0}, {size.x * 0.45f, size.y * 0.35f, size.z * 0.8f}, Color::fromHex(0x1c1c1c));
        box("number plate", o, {0.50f, 0.18f, 0}, {0.04f, 0.22f, 0.2f}, shade(part.color, 1.15f),
            Quaternion::euler(0, 0, -20));
        box("handlebar", o, {0.42f, 0.30f, 0}, {0.05f, 0.05f, 0.62f}, Color::fromHex(0x2a2a2a));
        p.Body.push_back({part.name, o, partIcon(kBodyPart, part.color, u), part.price, part.balance, part.accelration,
                          part.speed});
        show->body.push_back(o);
    }
    for (int u = 0; u < static_cast<int>(entry.parts[kEnginePart].size()); ++u) {
        const CataloguePart& part = entry.parts[kEnginePart][u];
        GameObject* o = group(std::to_string(u), engines);
        o->transform()->setLocalPosition(bp + Vector3{0, -0.12f, 0});
        const float grow = 1.0f + 0.08f * u;  // bigger blocks for bigger engines
        // Only length and height grow, by 8% of the base per level (1.24 at level 3). The depth
        // stays fixed, so the exhaust, centred at 0.55 of the body's depth, stays beyond the
        // block's side face at 0.45.
        box("block", o, {}, {size.x * 0.4f * grow, size.y * 0.7f * grow, size.z * 0.9f}, part.color);
        box("exhaust", o, {-0.30f, -0.02f, size.z * 0.55f}, {0.45f, 0.06f, 0.06f}, Color::fromHex(0xb8bcc2));
        p.Engine.push_back({part.name, o, partIcon(kEnginePart, part.color, u), part.price, part.balance,
                            part.accelration, part.speed});
        show->engine.push_back(o);
    }
    for (int u = 0; u < static_cast<int>(entry.parts[kFrontForkPart].size()); ++u) {
        const CataloguePart& part = entry.parts[kFrontForkPart][u];
        GameObject* o = group(std::to_string(u), forks);
        const float w = s.forkWidth * (1.0f + 0.15f * u);
        // The same leg is drawn on both sides of the bike's plane, leaving a gap for the wheel.
        // Each level thickens it by 15% of the base width, so level 2 is 1.3 times as wide.
        for (float z : {0.11f, -0.11f}) strut("leg", o, s.frontAxle, s.forkTop, w, z, part.color);
        p.FrontFork.push_back({part.name, o, partIcon(kFrontForkPart, part.color, u), part.price, part.balance,
                               part.accelration, part.speed});
        show->FrontFork.push_back(o);
    }
    for (int u = 0; u < static_cast<int>(entry.parts[kRearForkPart].size()); ++u) {
        const CataloguePart& part = entry.parts[kRearForkPart][u];
        GameObject* o = group(std::to_string(u), arms);
        const float w = s.swingWidth * (1.0f + 0.15f * u);
        for (float z : {0.10f, -0.10f}) strut("arm", o, s.rearAxle, s.swingPivot, w, z, part.color);
        p.RearFork.push_back({part.name, o, partIcon(kRearForkPart, part.color, u), part.price, part.balance,
                              part.accelration, part.speed});
        show->RareFork.push_back(o);
    }
    // The wheel list is shared by the bikes, but each bike gets its own copy of every set, sized
    // and placed for its own axles.
    for (int u = 0; u < static_cast<int>(wheels.size()); ++u) {
        GameObject* o = group(std::to_string(u), wheelSets);
        for (Vector2 axle : {s.rearAxle, s.frontAxle}) {
            GameObject* w = group("wheel", o);
            w->transform()->setLocalPosition({axle.x, axle.y, 0});
            addWheelVisual(w, s.wheelRadius, s.wheelWidth, wheels[u].color);
        }
        // The sets occupy the same axles, so only the first starts active; otherwise they would
        // overlap.
        o->setActive(u == 0);
        // A bike may list fewer wheel bars than there are wheel sets; the sets beyond its list get
        // default bar values.
        const BarFills bars = u < static_cast<int>(entry.wheelBars.size()) ? entry.wheelBars[u] : BarFills{};
        // Unlike the other part records, a wheel record takes its price before its icon. The
        // initialiser is positional, so the order matters.
        p.Wheels.push_back(
            {wheels[u].name, o, wheels[u].price, wheelIcon(wheels[u].color, u), bars.balance, bars.accelration, bars.speed});
        show->wheels.push_back(o);
    }
    return bike;
}

// The garage screens keep their tabs above and their slots and boxes below a middle band that
// is centred this far under the screen's middle, as a fraction of the screen's half-height.
constexpr float kSubjectDrop = 80.0f / 540.0f;
// Must change together with the field of view set on the camera below, or the poses aim at the
// wrong height.
constexpr float kTanHalfFov = 0.41421f;  // tan(45° / 2): the camera's vertical field of view

// A pose at `from` framing `subject` in that band: the camera looks a little above it.
GameObject* pose(const std::string& name, GameObject* parent, Vector3 from, Vector3 subject) {
    GameObject* o = group(name, parent);
    o->transform()->setPosition(from);
    const float distance = (subject - from).magnitude();
    // Half the view's height at the subject is about tan(22.5°) * distance, and the aim rises by
    // kSubjectDrop of that. The showroom pose is about 4.32 away, so it looks roughly 0.26 above
    // its subject. The position is set first because the turn depends on it.
    o->transform()->lookAt(subject + Vector3{0, kSubjectDrop * kTanHalfFov * distance, 0});
    return o;
}

}  // namespace

GarageShowroom garageShowroom(const GarageCatalogue& catalogue, Camera* camera) {
    // Inactive objects count too, so a hidden showroom is reused rather than built twice. On reuse
    // neither the catalogue nor the camera argument is consulted.
    GameObject* root = GameObject::findIncludingInactive(kShowroom);
    if (!root) return buildGarageShowroom(catalogue, camera);
    GarageShowroom out;
    out.root = root;
    // Numbering must run from 0 without gaps: the first missing number ends the search, and the
    // index in the result is the bike's number.
    for (int b = 0;; ++b) {
        Transform* bike = root->transform()->find("bike " + std::to_string(b));
        if (!bike) break;
        out.bikes.push_back(bike->gameObject());
    }
    // The store camera need not be under the showroom's root, so it is looked up by type.
    out.camera = GameObject::findObjectOfType<StoreCamera>(true);
    return out;
}

// Does not check for an earlier showroom: a second call makes another root and, given the same
// camera, adds another StoreCamera to it. Going through garageShowroom avoids that.
GarageShowroom buildGarageShowroom(const GarageCatalogue& catalogue, Camera* camera) {
    GarageShowroom out;
    GameObject* root = GameObject::create(kShowroom);
    out.root = root;
    // The floor is 0.1 thick and centred at -0.05, which puts its top at y = 0, the level the
    // turntable stands on.
    box("floor", root, {0, -0.05f, 2}, {30, 0.1f, 16}, Color::fromHex(0x3b3f46));
    box("wall", root, {0, 4.0f, 4.5f}, {30, 8.2f, 0.2f}, Color::fromHex(0x23262c));
    // The wall's front face is at 4.5 - 0.1 = 4.4 and the stripe spans 4.37 to 4.39, so it floats
    // just in front and the two surfaces do not coincide.
    box("stripe", root, {0, 1.2f, 4.38f}, {30, 0.12f, 0.02f}, Color::fromHex(0xe0a020));
    GameObject* turntable = GameObject::create("turntable", root->transform());
    turntable->transform()->setLocalPosition({0, 0.03f, 0});
    Material disc;
    disc.color = Color::fromHex(0x5a5f68);
    turntable->addComponent<MeshRenderer>(Mesh::cylinder(1.6f, 0.06f, 32), disc);

    GameObject* sun = GameObject::create("Showroom light", root->transform());
    sun->transform()->setRotation(Quaternion::euler(40, 20, 0));
    sun->addComponent<Light>()->setIntensity(1.1f);

    for (int b = 0; b < static_cast<int>(catalogue.bikes.size()); ++b) {
        GameObject* model = buildBikeModel(catalogue.bikes[b], catalogue.wheels, b, root);
        model->setActive(false);  // the store shows the one in view
        // Kept in catalogue order because the store screen pairs model and catalogue row by index.
        out.bikes.push_back(model);
    }

    GameObject* poses = group("camera poses", root);
    // Far enough that each close-up keeps the whole height of the bike under the tabs.
    GameObject* showroom = pose("showroom", poses, {-1.0f, 1.5f, -4.1f}, {0, 0.6f, 0});
    std::vector<Ref<Transform>> closeUps;
    // The close-ups follow the order of the upgrade screen's tabs: body, engine, front fork, rear
    // fork, wheels.
    closeUps.push_back(pose("body", poses, {-0.7f, 1.7f, -3.2f}, {0.1f, 0.64f, 0})->transform());
    closeUps.push_back(pose("engine", poses, {0.4f, 1.1f, -3.2f}, {0, 0.62f, 0})->transform());
    closeUps.push_back(pose("front fork", poses, {1.7f, 1.1f, -2.9f}, {0.45f, 0.65f, 0})->transform());
    closeUps.push_back(pose("rear fork", poses, {-1.7f, 1.0f, -2.9f}, {-0.35f, 0.6f, 0})->transform());
    closeUps.push_back(pose("wheels", poses, {0.3f, 0.9f, -3.9f}, {0, 0.45f, 0})->transform());

    // Without a camera from the caller, one is made at the top of the scene, outside the
    // showroom's root, so removing the root would not remove it.
    if (!camera) {
        GameObject* c = GameObject::create("Garage Camera");
        camera = c->addComponent<Camera>();
    }
    camera->setFieldOfView(45);
    camera->setBackgroundColor(Color::fromHex(0x16181c));
    // The camera starts exactly on the pose StoreCamera gets as its origin, so the first view is
    // already framed.
    camera->transform()->setPositionAndRotation(showroom->transform()->position(), showroom->transform()->rotation());
    auto* storeCamera = camera->gameObject()->addComponent<StoreCamera>();
    storeCamera->origionalCamPos = showroom->transform();
    storeCamera->camTrans = closeUps;
    storeCamera->camSpeed = kCamSpeed;
    out.camera = storeCamera;
    return out;
}

}  // namespace scenes
