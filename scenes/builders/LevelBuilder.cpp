/*
 * Turns one level file into a tree of game objects under a single level object. buildLevel checks
 * the name, loads the JSON and hands a shared Build record to the piece builders, which read their
 * keys, place a collider, draw it and add an outline to one list. After the last piece that list
 * serves twice: to refuse a start point inside a piece, and to tell LevelLook where the track
 * runs. Bad input ends the build through AssetFile::fail, which does not return. The order in
 * which children are created, start then finish then pieces, has to be kept.
 */
#include "scenes/builders/LevelBuilder.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "ride/CheckPoints.h"
#include "race/LevelComplete.h"
#include "ride/Checkpoint.h"
#include "scenes/art/SynthClips.h"
#include "scenes/art/Visuals.h"
#include "scenes/builders/LevelLook.h"
#include "scenes/builders/SeesawReset.h"
#include "scenes/builders/TrackVolumes.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelSummary.h"

using namespace engine;

namespace scenes {
namespace {

constexpr float kDefaultDepth = 6.0f;
// What one level file may ask for (assets/levels/README.md lists them): the work of building
// and riding a level stays bounded whatever the file says.
constexpr std::size_t kMaxPieces = 500;
// For the top-level volumes list; the volumes inside checkpoints are held to kMaxGates instead.
constexpr std::size_t kMaxVolumes = 500;
constexpr std::size_t kMaxGates = 100;
constexpr int kMaxCurvePoints = 5000;       // points of one curve
// At 8 points a hump plus the closing one, the largest bumps piece comes to 4001 surface points.
constexpr int kMaxBumps = 500;              // humps of one bumps piece
// Counts beside the limit per piece: four curves of 5000 points just fit, since only a sum above
// 20000 is refused.
constexpr int kMaxLevelPoints = 20000;      // surface points of all curves and bumps together
constexpr Range kDepth = Range::positive(100);
constexpr Range kSize = kLength;
constexpr float kGateWidth = 1.0f;    // metres along the track
constexpr float kGateHeight = 6.0f;
constexpr Vector2 kContainerSize{6.1f, 2.6f};  // a shipping container, side on
constexpr float kSeesawMass = 8.0f;  // kg: the bike tips it, it does not buck the bike off
constexpr float kOpponentLane = 1.5f;  // the opponent rides beside the player, further from the camera

// Matches the exact spelling, capitals included. No return follows the last line because fail
// throws, so a new environment needs its own line here and its name in the message.
Environment environmentNamed(const AssetFile& f, const std::string& name) {
    if (name == "Desert") return Environment::Desert;
    if (name == "Snow") return Environment::Snow;
    if (name == "Ship") return Environment::Ship;
    f.fail("environment", "must be Desert, Snow or Ship");
}

// A piece's solid outline in the x/y plane, to tell whether the bike would start inside it.
using Outline = std::vector<Vector2>;

// What the piece builders share. It is passed as const, so the two running results are held by
// pointer and can still be added to. Everything it refers to belongs to buildLevel, so it must not
// be kept past that call.
struct Build {
    const AssetFile& f;
    // Full extent along z in metres. Pieces are centred on z = 0 and reach depth / 2 to either
    // side.
    float depth;
    Environment env;
    std::vector<std::pair<std::string, Outline>>* solids;  // path of the piece, outline
    int* surfacePoints;                                    // curve and bump points so far
};

// Corners of a box after turning it about its own centre, counter-clockwise from the lower left. A
// box of size (4, 2) at the origin turned 90 degrees has its first corner at (-2, -1) before the
// turn and at (1, -2) after it.
Outline turnedBox(Vector2 center, Vector2 size, float degrees) {
    const float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    Outline out;
    for (Vector2 q : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
        const float x = q.x * size.x / 2, y = q.y * size.y / 2;
        out.push_back({center.x + x * c - y * s, center.y + x * s + y * c});
    }
    return out;
}

// Even-odd rule: true when `p` lies inside the closed outline.
bool inside(const Outline& poly, Vector2 p) {
    // Starts outside and flips at each edge that a ray from p towards +x crosses, so an odd number
    // of crossings means inside. Winding does not matter, which lets ramps of negative length use
    // it too. An empty outline never enters the loop and gives false.
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        // The first test holds only for an edge with one end above p and the other level with it
        // or below. It skips level edges, so the division never sees b.y - a.y = 0. For p = (1, 1)
        // and an edge from (4, 0) to (4, 2) the crossing lies at x = 4, right of p, and flips the
        // result.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Adds a piece's points to the level's running total and refuses the piece that goes over it.
// Callers count before they build the profile, so an oversized piece is turned away before its
// points are made.
void countPoints(const Build& b, const std::string& path, int points) {
    *b.surfacePoints += points;
    if (*b.surfacePoints > kMaxLevelPoints)
        b.f.fail(path, "takes the level past " + std::to_string(kMaxLevelPoints) + " surface points");
}

void addBox(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece, Vector2 defaultSize) {
    const Vector2 center = b.f.vec2(p, "center", path + ".center");
    // A default width of 0 means the shape has no default, so a box must bring its own size. A
    // container has one, and a size in the file still overrides it.
    const Vector2 size =
        p.contains("size") || defaultSize.x <= 0 ? b.f.vec2(p, "size", path + ".size", kSize) : defaultSize;
    const float angle = b.f.number(p, "angle", path + ".angle", 0, kAngle);
    piece->transform()->setPositionAndRotation({center.x, center.y, 0}, Quaternion::euler(0, 0, angle));
    // The outline takes the same centre, size and angle as the collider, so the start check tests
    // the shape the physics will use.
    b.solids->emplace_back(path, turnedBox(center, size, angle));
    piece->addComponent<BoxCollider>()->setSize({size.x, size.y, b.depth});
    addTrackBoxVisual(piece, {size.x, size.y, b.depth}, b.f.color(p, "color", path + ".color", trackColor(b.env)));
}

void addRamp(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece) {
    const Vector2 from = b.f.vec2(p, "from", path + ".from");
    // The sign gives the direction: a positive length rises towards +x, a negative one towards -x.
    // Height has to be positive either way.
    const float length = b.f.number(p, "length", path + ".length", Range::between(-kSize.max, kSize.max));
    const float height = b.f.number(p, "height", path + ".height", kSize);
    if (std::fabs(length) < 0.01f) b.f.fail(path + ".length", "must not be 0");
    piece->transform()->setPosition({from.x, from.y, 0});
    // Wedge profile: low end at the origin, high end at (length, height).
    const std::vector<Vector2> profile = {{0, 0}, {length, 0}, {length, height}};
    // The outline is in level coordinates, while the profile above is relative to the piece, which
    // sits at `from`. For from = (10, 2), length 5 and height 3 the high corner is (15, 5) here
    // and (5, 3) there.
    b.solids->emplace_back(path, Outline{from, {from.x + length, from.y}, {from.x + length, from.y + height}});
    // The three profile corners at both sides of the track give the six points of a solid wedge.
    std::vector<Vector3> hull;
    for (Vector2 q : profile) {
        hull.push_back({q.x, q.y, -b.depth / 2});
        hull.push_back({q.x, q.y, b.depth / 2});
    }
    piece->addComponent<MeshCollider>()->setConvexHull(hull);
    addTrackProfileVisual(piece, profile, b.depth, b.f.color(p, "color", path + ".color", trackColor(b.env)));
}

// A plank between two points: a thin box laid from `from` to `to`.
void addPlank(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece) {
    const Vector2 from = b.f.vec2(p, "from", path + ".from");
    const Vector2 to = b.f.vec2(p, "to", path + ".to");
    const float thickness = b.f.number(p, "thickness", path + ".thickness", 0.25f, kSize);
    const Vector2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Also guards the divisions by length below: two points that coincide would leave the normal
    // undefined.
    if (length < 0.1f || length > kSize.max) b.f.fail(path, "needs two points apart (0.1 to 2000 m)");
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // The top face runs through both points.
    const Vector2 normal{-d.y / length, d.x / length};
    // Moves the centre half a thickness against the normal, so the given points lie on the face
    // and not in the middle of the plank. From (0, 0) to (4, 0) with thickness 0.25 the normal is
    // (0, 1) and the centre (2, -0.125).
    const Vector3 center{(from.x + to.x) / 2 - normal.x * thickness / 2, (from.y + to.y) / 2 - normal.y * thickness / 2, 0};
    piece->transform()->setPositionAndRotation(center, Quaternion::euler(0, 0, angle));
    b.solids->emplace_back(path, turnedBox({center.x, center.y}, {length, thickness}, angle));
    piece->addComponent<BoxCollider>()->setSize({length, thickness, b.depth});
    addTrackBoxVisual(piece, {length, thickness, b.depth},
                      b.f.color(p, "color", path + ".color", Color::fromHex(0x9a6b3f)));
}

// A seesaw: a plank whose centre turns about `pivot` (a hinge about z to the world), free
// between its tilt limits. Tilts are degrees about z like a box's angle (positive lifts the +x
// end). The hinge counts its angle from the pose it is built in, the starting tilt, so the
// limits are handed to it relative to that.
void addSeesaw(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece) {
    const Vector2 pivot = b.f.vec2(p, "pivot", path + ".pivot");
    const float length = b.f.number(p, "length", path + ".length", kSize);
    if (length < 0.5f) b.f.fail(path + ".length", "must be at least 0.5 m");
    const float thickness = b.f.number(p, "thickness", path + ".thickness", 0.25f, Range::positive(10));
    const float mass = b.f.number(p, "mass", path + ".mass", kSeesawMass, kMass);
    const Vector2 limits = b.f.vec2(p, "limits", path + ".limits", kAngle);
    // The strict comparison refuses a range of zero width, which would leave the plank no room to
    // move. The default tilt of 0 is checked too, so limits such as 5..20 need a tilt in the file.
    if (limits.x >= limits.y || limits.x < -80 || limits.y > 80)
        b.f.fail(path + ".limits", "must be [min, max] degrees with min < max, within -80..80");
    const float tilt = b.f.number(p, "tilt", path + ".tilt", 0, kAngle);
    if (tilt < limits.x || tilt > limits.y) b.f.fail(path + ".tilt", "must lie within the limits");
    // Taken at the starting tilt, so the start check knows the plank's pose at the beginning and
    // not the space it sweeps later.
    b.solids->emplace_back(path, turnedBox(pivot, {length, thickness}, tilt));

    piece->transform()->setPositionAndRotation({pivot.x, pivot.y, 0}, Quaternion::euler(0, 0, tilt));
    piece->addComponent<BoxCollider>()->setSize({length, thickness, b.depth});
    auto* body = piece->addComponent<Rigidbody>();
    body->setMass(mass);
    // Leaves x, y and the turn about z free, which keeps the plank in the plane of the ride.
    body->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationY);
    auto* hinge = piece->addComponent<HingeJoint>();
    // The anchor is the plank's own centre, which was placed on the pivot just above. Setting the
    // pose before the hinge also makes the starting tilt its zero angle.
    hinge->setAnchor({0, 0, 0});
    hinge->setAxis({0, 0, 1});
    hinge->setUseLimits(true);
    // With limits -15..15 and a starting tilt of -15 the hinge gets 0..30: it starts at its lower
    // stop and can swing 30 degrees up.
    hinge->setLimits({limits.x - tilt, limits.y - tilt});
    piece->addComponent<SeesawReset>();
    addTrackBoxVisual(piece, {length, thickness, b.depth},
                      b.f.color(p, "color", path + ".color", Color::fromHex(0x9a6b3f)));

    // The stand under the pivot is only drawn: the hinge holds the plank.
    if (!p.contains("base")) return;
    const float base = b.f.number(p, "base", path + ".base", kCoordinate);
    const float top = pivot.y - thickness / 2;
    if (base >= top || top - base > kSize.max) b.f.fail(path + ".base", "must lie below the plank, at most 2000 m");
    // A sibling of the plank and not its child, so it stays upright while the plank tilts.
    GameObject* stand = GameObject::create(piece->name() + " stand", piece->transform()->parent());
    // Placed at height 0, so base and top can go into the profile as they are.
    stand->transform()->setPosition({pivot.x, 0, 0});
    // The width follows the height: a stand 2 m tall is 1.4 m wide at its foot.
    const float halfWidth = 0.35f * (top - base);
    addTrackProfileVisual(stand, {{-halfWidth, base}, {halfWidth, base}, {0, top}}, b.depth * 0.6f,
                          Color::fromHex(0x5b5f66));
}

// A riding surface along a polyline (x increasing), solid down to `base`.
void addSurface(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece,
                const std::vector<Vector2>& profile, float base) {
    // Equal x is refused as well, so a profile can't hold a vertical step or fold back over
    // itself.
    for (std::size_t i = 1; i < profile.size(); ++i)
        if (profile[i].x <= profile[i - 1].x) b.f.fail(path, "must run left to right (x increasing)");
    Outline solid = profile;
    // Closes the outline by going down at the right end and back along the base. The collider
    // below covers only the riding surface, but the start check treats all the ground under it as
    // solid.
    solid.push_back({profile.back().x, base});
    solid.push_back({profile.front().x, base});
    b.solids->emplace_back(path, std::move(solid));
    // Two vertices per profile point: the even index lies at -depth / 2, the odd one after it at
    // +depth / 2. The index sums below depend on this order.
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (Vector2 q : profile) {
        vertices.push_back({q.x, q.y, -b.depth / 2});
        vertices.push_back({q.x, q.y, b.depth / 2});
    }
    for (int i = 0; i + 1 < static_cast<int>(profile.size()); ++i) {
        // Each stretch between two points is a quad split into two triangles; the first one gives
        // 0, 1, 2 and 2, 1, 3. With x increasing, both are wound the same way, with the cross
        // product of their edges pointing up.
        const int a = 2 * i, c = 2 * i + 2;
        indices.insert(indices.end(), {a, a + 1, c, c, a + 1, c + 1});
    }
    piece->addComponent<MeshCollider>()->setTriangleMesh(std::move(vertices), std::move(indices));
    addTrackSurfaceVisual(piece, profile, b.depth, base, b.f.color(p, "color", path + ".color", trackColor(b.env)));
}

void addCurve(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece) {
    b.f.require(p, "points", path + ".points");
    const auto& points = b.f.list(p, "points", path + ".points", kMaxCurvePoints);
    if (points.size() < 2) b.f.fail(path + ".points", "must be a list of at least two points");
    countPoints(b, path + ".points", static_cast<int>(points.size()));
    std::vector<Vector2> profile;
    // Starts at the top of the allowed range, so the first point already brings it down or equals
    // it.
    float lowest = kMaxCoordinate;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string at = path + ".points[" + std::to_string(i) + "]";
        // Checks the shape first, because the reads below index entries 0 and 1 directly.
        if (!points[i].is_array() || points[i].size() != 2) b.f.fail(at, "must be a list of two numbers");
        if (!points[i][0].is_number() || !points[i][1].is_number()) b.f.fail(at, "must be a list of two numbers");
        profile.push_back({b.f.numberAt(points[i][0], at, kCoordinate), b.f.numberAt(points[i][1], at, kCoordinate)});
        lowest = std::min(lowest, profile.back().y);
    }
    // Without a base the ground ends 1 m under the lowest point: a curve that dips to y = 2 is
    // solid down to y = 1.
    const float base = b.f.number(p, "base", path + ".base", lowest - 1.0f, kCoordinate);
    if (base >= lowest) b.f.fail(path + ".base", "must lie below the curve's lowest point");
    addSurface(b, p, path, piece, profile, base);
}

// Rounded bumps: `count` humps of `height` over `length` metres from `from`.
void addBumps(const Build& b, const nlohmann::json& p, const std::string& path, GameObject* piece) {
    const Vector2 from = b.f.vec2(p, "from", path + ".from");
    const float length = b.f.number(p, "length", path + ".length", kSize);
    const float height = b.f.number(p, "height", path + ".height", Range::positive(100));
    const int count = b.f.count(p, "count", path + ".count", 1, kMaxBumps);
    constexpr int kPointsPerBump = 8;
    // Each hump shares its last point with the next one's first, hence the single extra point: 3
    // humps take 25.
    countPoints(b, path + ".count", count * kPointsPerBump + 1);
    std::vector<Vector2> profile;
    for (int i = 0; i <= count * kPointsPerBump; ++i) {
        const float t = static_cast<float>(i) / (count * kPointsPerBump);
        // One full cosine turn per hump. With height 1, point 0 lies on the ground, point 2 at
        // 0.5, point 4 on the crest at 1 and point 8 on the ground again, so humps join without a
        // step.
        const float phase = t * count * 2 * Mathf::PI;
        profile.push_back({from.x + t * length, from.y + height * 0.5f * (1 - std::cos(phase))});
    }
    addSurface(b, p, path, piece, profile, from.y - 1.0f);
}

// A trigger standing on `at`: the box is raised by half its height, so a gate at (20, 3) spans x
// 19.5 to 20.5 and y 3 to 9. It reports contact without blocking the bike.
GameObject* triggerBox(GameObject* parent, const char* name, Vector2 at, float depth, const char* tag) {
    GameObject* o = GameObject::create(name, parent->transform());
    o->transform()->setPosition({at.x, at.y, 0});
    o->setTag(tag);
    auto* box = o->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({kGateWidth, kGateHeight, depth});
    box->setCenter({0, kGateHeight / 2, 0});
    return o;
}

// Checkpoint gates sharing one respawn marker, and the checkpoint volumes.
void addCheckpoints(const Build& b, const nlohmann::json& root, GameObject* level) {
    if (!root.contains("checkpoints")) return;
    const auto& cp = root.at("checkpoints");
    if (!cp.is_object()) b.f.fail("checkpoints", "must be an object ({ \"gates\": [...] })");
    b.f.require(cp, "gates", "checkpoints.gates");
    const auto& gates = b.f.list(cp, "gates", "checkpoints.gates", kMaxGates);
    if (gates.empty()) b.f.fail("checkpoints.gates", "must be a list of points");
    GameObject* marker = GameObject::create("respawn marker", level->transform());
    // Read even when a marker is given, because it is the fallback position of the marker.
    const Vector2 first = b.f.vec2(gates[0], "at", "checkpoints.gates[0].at");
    const Vector2 markerAt = cp.contains("marker") ? b.f.vec2(cp, "marker", "checkpoints.marker") : first;
    marker->transform()->setPosition({markerAt.x, markerAt.y, 0});
    for (std::size_t i = 0; i < gates.size(); ++i) {
        const std::string path = "checkpoints.gates[" + std::to_string(i) + "]";
        GameObject* gate = triggerBox(level, "checkpoint gate", b.f.vec2(gates[i], "at", path + ".at"), b.depth, "Checkpoint");
        auto* component = gate->addComponent<CheckPoints>();
        // The gates point at the same transform, so moving the marker moves the respawn point for
        // all of them.
        component->bikePos = marker->transform();
        GameObject* signal = addCheckpointGateVisual(gate, b.depth);
        component->signal = signal;
        component->mCOlor = Color::fromHex(0x3ad24a);
    }
    // Optional, unlike the gates: no require comes before it.
    const auto& volumes = b.f.list(cp, "volumes", "checkpoints.volumes", kMaxGates);
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const std::string path = "checkpoints.volumes[" + std::to_string(i) + "]";
        GameObject* volume = triggerBox(level, "checkpoint", b.f.vec2(volumes[i], "at", path + ".at"), b.depth, "Checkpoint");
        auto* checkpoint = volume->addComponent<Checkpoint>();
        volume->addComponent<AudioSource>()->setClip(SynthClips::checkpointChime());
        checkpoint->objectToChangeColor = addCheckpointFlagVisual(volume);
    }
}

// The finish line: the gate tagged "Finish" the rider touches, with the finish component
// and its fireworks.
void addFinish(const Build& b, GameObject* finish) {
    buildFinishGate(finish, b.depth);
    auto* line = finish->addComponent<LevelComplete>();
    GameObject* fireworks = GameObject::create("fireworks", finish->transform());
    fireworks->transform()->setLocalPosition({0, 4.5f, 0});
    configureFireworks(*fireworks->addComponent<ParticleSystem>());
    // Left inactive at build time; the finish component reaches it through fireParticle.
    fireworks->setActive(false);
    line->fireParticle = fireworks;
}

// The bike stands on its wheels at the start: the space it fills there must be free, or the
// physics pushes its parts out of the piece in every direction and tears the bike apart.
void refuseStartInsideAPiece(const AssetFile& f, Vector2 start,
                             const std::vector<std::pair<std::string, Outline>>& solids) {
    // The probes begin 0.5 m up, so a start lying exactly on a surface passes. On a box whose top
    // is at y = 0, a start at y = 0 probes 0.5 and is free, while one at y = -0.6 probes -0.1 and
    // is refused.
    constexpr Vector2 kBikeSpace[] = {{0, 0.5f}, {-0.6f, 0.5f}, {0.6f, 0.5f}, {0, 1.2f}};  // metres from the start
    for (const auto& [path, outline] : solids)
        for (Vector2 d : kBikeSpace)
            if (inside(outline, {start.x + d.x, start.y + d.y}))
                f.fail("start", "puts the bike inside " + path + " (the start is where the wheels touch down)");
}

}  // namespace

GameObject* buildLevel(const std::string& levelName, LevelInfo* info) {
    // Names come from the command line and from replay files: they stay inside the levels folder.
    if (!validLevelName(levelName))
        throw AssetError("level name '" + levelName + "' is not a level (letters, digits, - and _ in folders, like desert/2)");
    const AssetFile f = AssetFile::load("levels/" + levelName + ".json");
    const auto& root = f.root();
    // Shown by the menu and the finish panel; read here so a bad one is refused with the rest.
    f.text(root, "idea", "idea", "");
    // The result is dropped; the call is made for its checks, so bad medals stop the level before
    // any object is made.
    readLevelMedals(f);
    const Environment env = environmentNamed(f, f.text(root, "environment", "environment", "Desert"));
    if (!root.is_object()) f.fail("pieces", "is missing (a level file is one object)");
    std::vector<std::pair<std::string, Outline>> solids;
    int surfacePoints = 0;
    const Build b{f, f.number(root, "depth", "depth", kDefaultDepth, kDepth), env, &solids, &surfacePoints};

    GameObject* level = GameObject::create("Level " + levelName);
    auto* look = level->addComponent<LevelLook>();
    look->environment = env;
    // Must be the first child created, with finish second, since the level's users find the two by
    // index.
    GameObject* start = GameObject::create("start", level->transform());
    const Vector2 startAt = f.vec2(root, "start", "start");
    start->transform()->setPosition({startAt.x, startAt.y, 0});
    // Created even for a level without a finish, as a bare point, so that child 1 is not the first
    // piece.
    GameObject* finish = GameObject::create("finish", level->transform());
    // An explicit null in the file counts as having no finish.
    const bool hasFinish = root.contains("finish") && !root.at("finish").is_null();
    if (hasFinish) {
        const Vector2 at = f.vec2(root, "finish", "finish");
        finish->transform()->setPosition({at.x, at.y, 0});
        addFinish(b, finish);
    }

    f.require(root, "pieces", "pieces");
    const auto& pieces = f.list(root, "pieces", "pieces", kMaxPieces);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        const std::string path = "pieces[" + std::to_string(i) + "]";
        if (!p.is_object()) f.fail(path, "must be an object with a \"shape\"");
        // A missing shape becomes an empty string, which matches no branch and ends in the message
        // that lists the shapes.
        const std::string shape = f.text(p, "shape", path + ".shape", "");
        GameObject* piece = GameObject::create(f.text(p, "name", path + ".name", shape), level->transform());
        piece->setTag(f.text(p, "tag", path + ".tag", "Untagged"));
        if (shape == "box") {
            addBox(b, p, path, piece, {0, 0});
        } else if (shape == "container") {
            addBox(b, p, path, piece, kContainerSize);
        } else if (shape == "ramp") {
            addRamp(b, p, path, piece);
        } else if (shape == "plank") {
            addPlank(b, p, path, piece);
        } else if (shape == "seesaw") {
            addSeesaw(b, p, path, piece);
        } else if (shape == "curve") {
            addCurve(b, p, path, piece);
        } else if (shape == "bumps") {
            addBumps(b, p, path, piece);
        } else {
            f.fail(path + ".shape", "must be box, container, ramp, plank, curve, bumps or seesaw");
        }
    }
    // Has to wait until the loop is done, as a later piece could cover the start too.
    refuseStartInsideAPiece(f, startAt, solids);
    addCheckpoints(b, root, level);

    const auto& volumes = f.list(root, "volumes", "volumes", kMaxVolumes);
    for (std::size_t i = 0; i < volumes.size(); ++i)
        buildTrackObject(f, volumes[i], "volumes[" + std::to_string(i) + "]", level);

    GameObject* opponentStart = nullptr;
    if (root.contains("opponentStart")) {
        const Vector2 at = f.vec2(root, "opponentStart", "opponentStart");
        opponentStart = GameObject::create("opponent start", level->transform());
        opponentStart->transform()->setPosition({at.x, at.y, kOpponentLane});
    }
    std::vector<Outline> outlines;
    for (const auto& [path, outline] : solids) outlines.push_back(outline);
    // Set only now that the outlines are complete. LevelLook builds a backdrop only when it has a
    // track, so the level must be activated after this for its scenery to appear.
    look->track.emplace(outlines, b.depth);
    // Written on success only; after an error the caller's info is unchanged. opponentStart is
    // null when the file names none.
    if (info) *info = {levelName, env, hasFinish, opponentStart};
    return level;
}

}  // namespace scenes
