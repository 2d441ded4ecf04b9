/*
 * Turns one JSON entry of a level into a game object under the level object. buildTrackObject
 * checks the entry, finds its type in the builders table and calls that builder. A builder starts
 * from placed (a named pose), volume (an invisible trigger box) or prop (a visible box), then adds
 * the components of its kind. Entries refer to each other by name, and the search covers what is
 * already built, so an entry must come after the ones it names. Bad input ends in AssetFile::fail,
 * which does not return, with the path of the field at fault.
 */
#include "scenes/builders/TrackVolumes.h"

#include <functional>
#include <map>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VisualEffect.h"
#include "ride/AIDecreaseSpeed.h"
#include "ride/AIIncreaseSpeed.h"
#include "ride/HandleAI.h"
#include "ride/NormalAI.h"
#include "ride/StopAI.h"
#include "scenes/art/Visuals.h"
#include "track/ActiveDeActive.h"
#include "track/AnimatorOn.h"
#include "track/ConstantRotation.h"
#include "track/ControlBike.h"
#include "track/DecreaseSpeed.h"
#include "track/EffectManager.h"
#include "track/EnableRot.h"
#include "track/FreezeRot.h"
#include "track/IncreaseSpeed.h"
#include "track/LeftLean.h"
#include "track/Move.h"
#include "track/MoveSceneObject.h"
#include "track/NormalBike.h"
#include "track/PEDestoryTimed.h"
#include "track/PlaySpeed.h"
#include "track/PlayerTrigger.h"
#include "track/Practice.h"
#include "track/RightLean.h"
#include "track/Rotate.h"
#include "track/StopBike.h"

using namespace engine;

namespace scenes {
namespace {

// Volumes reach across the whole track depth unless an entry says otherwise.
constexpr float kDefaultDepth = 6.0f;
constexpr std::size_t kMaxKeys = 1000;    // keys of one animation
constexpr std::size_t kMaxEffects = 64;   // effects of one EffectManager
constexpr Range kDepthOffset = Range::between(-100, 100);  // metres in z from the track's middle
// Also the limit for the angle of an animation key, where it means degrees: up to ten full turns
// either way.
constexpr Range kTurnRate = Range::between(-3600, 3600);   // degrees per second
constexpr Range kDrag = Range::between(0, 1000);
constexpr Range kKeyTime = Range::between(0, 3600);        // seconds
const Color kPropColor = Color::fromHex(0x8c6a4a);

// One entry being built: the file, the entry, its path for messages and the level object.
struct Entry {
    // The file, JSON and path are references, so an Entry must not outlive what it was made from;
    // it serves for one builder call.
    const AssetFile& file;
    const nlohmann::json& json;
    const std::string& path;
    GameObject* level;

    std::string at(const char* key) const { return path + "." + key; }
    float number(const char* key, float fallback, Range range) const {
        return file.number(json, key, at(key), fallback, range);
    }
    float number(const char* key, Range range) const { return file.number(json, key, at(key), range); }
    bool flag(const char* key, bool fallback) const { return file.flag(json, key, at(key), fallback); }
    [[noreturn]] void fail(const char* key, const std::string& problem) const { file.fail(at(key), problem); }
};

// Searches depth first in child order, without testing t itself. The first match wins, so if a
// name is used twice, a child of an earlier object is found before a later sibling of that object.
// Active state is not tested.
GameObject* findUnder(Transform* t, const std::string& name) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->getChild(i);
        if (c->gameObject()->name() == name) return c->gameObject();
        if (GameObject* deeper = findUnder(c, name)) return deeper;
    }
    return nullptr;
}

// A reference to an object already built in the level (an earlier entry or a piece).
GameObject* referenced(const Entry& e, const char* key) {
    const std::string name = e.file.text(e.json, key, e.at(key), "");
    if (name.empty()) e.fail(key, "is missing (the name of an object in the level)");
    GameObject* o = findUnder(e.level->transform(), name);
    if (!o) e.fail(key, "names no object '" + name + "' built before it in the level");
    return o;
}

// Checks the component while the level is being built, so a wrong target is reported with the path
// of its field and not discovered when the volume is entered.
template <class T>
GameObject* referencedWith(const Entry& e, const char* key, const char* what) {
    GameObject* o = referenced(e, key);
    if (!o->getComponent<T>()) e.fail(key, "names '" + o->name() + "', which has no " + what);
    return o;
}

// Name, position in the level, rotation about z and whether it starts active.
GameObject* placed(const Entry& e, const std::string& defaultName) {
    // The default is the name of the kind, so unnamed entries of one kind share a name, and a
    // reference to it finds the first.
    const std::string name = e.file.text(e.json, "name", e.at("name"), defaultName);
    GameObject* o = GameObject::create(name, e.level->transform());
    const Vector2 c = e.file.vec2(e.json, "center", e.at("center"));
    o->transform()->setLocalPosition({c.x, c.y, e.number("z", 0, kDepthOffset)});
    o->transform()->setLocalRotation(Quaternion::euler(0, 0, e.number("angle", 0, kAngle)));
    return o;
}

// A prop's collider and visual both take this one result, so it looks as large as it is solid.
Vector3 boxSize(const Entry& e) {
    const Vector2 s = e.file.vec2(e.json, "size", e.at("size"), kLength);
    return {s.x, s.y, e.number("depth", kDefaultDepth, kLength)};
}

// An invisible trigger box on the "Trigger" layer, which the rider's limbs do not touch: a volume
// is part of the track, not an obstacle.
GameObject* volume(const Entry& e, const std::string& defaultName) {
    GameObject* o = placed(e, defaultName);
    const int triggerLayer = Layers::nameToLayer("Trigger");
    // The rule belongs to the pair of layers, not to this box. Setting it again with each volume
    // changes nothing and saves a setup step elsewhere.
    Physics::ignoreLayerCollision(Layers::nameToLayer("Ragdoll"), triggerLayer, true);
    o->setLayer(triggerLayer);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize(boxSize(e));
    box->setIsTrigger(true);
    return o;
}

// A visible box of scenery, solid unless the entry says "solid": false.
GameObject* prop(const Entry& e, const std::string& defaultName) {
    GameObject* o = placed(e, defaultName);
    o->setTag(e.file.text(e.json, "tag", e.at("tag"), "Untagged"));
    const Vector3 size = boxSize(e);
    // "solid": false leaves out the collider but not the visual, so the box can be seen and passed
    // through.
    if (e.flag("solid", true)) o->addComponent<BoxCollider>()->setSize(size);
    addBoxVisual(o, size, e.file.color(e.json, "color", e.at("color"), kPropColor));
    return o;
}

// Keys of an animation: [{"time": s, "offset": [dx, dy], "angle": degrees}], offsets from where
// the object was placed.
void addAnimation(const Entry& e, GameObject* o, const nlohmann::json& clip, const std::string& path) {
    if (!clip.is_object()) e.file.fail(path, "must be an object with \"keys\"");
    e.file.require(clip, "keys", path + ".keys");
    const auto& keys = e.file.list(clip, "keys", path + ".keys", kMaxKeys);
    if (keys.empty()) e.file.fail(path + ".keys", "must be a list of keys");
    // Keys are stored as full local poses, so the object must be placed before this runs. For an
    // object at (10, 2) with angle 15, a key with offset (3, 1) and angle -20 becomes (13, 3) and
    // -5; z keeps the placed value.
    const Vector3 base = o->transform()->localPosition();
    const float baseAngle = o->transform()->localEulerAngles().z;
    std::vector<Animation::Key> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = path + ".keys[" + std::to_string(i) + "]";
        const float time = e.file.number(keys[i], "time", kp + ".time", kKeyTime);
        const Vector2 d = e.file.vec2(keys[i], "offset", kp + ".offset");
        const float angle = e.file.number(keys[i], "angle", kp + ".angle", 0, kTurnRate);
        out.push_back({time, base + Vector3{d.x, d.y, 0}, {0, 0, baseAngle + angle}});
    }
    auto* animation = o->addComponent<Animation>();
    animation->setKeys(std::move(out));
    // Without "loop" in the entry the Animation keeps its own default, so the false passed here is
    // not what an absent field means.
    if (clip.contains("loop")) animation->setLoop(e.file.flag(clip, "loop", path + ".loop", false));
    // Played from the start of the race only when the entry asks; otherwise a volume starts it.
    animation->setEnabled(e.file.flag(clip, "playing", path + ".playing", false));
}

template <class T>
GameObject* plainVolume(const Entry& e, const char* kind) {
    GameObject* o = volume(e, kind);
    o->addComponent<T>();
    return o;
}

template <class T>
GameObject* dragVolume(const Entry& e, const char* kind, bool hasDontRot) {
    GameObject* o = volume(e, kind);
    auto* c = o->addComponent<T>();
    // Absent values become 0, and that 0 is written over whatever the component starts with.
    c->angularDrag = e.number("angularDrag", 0, kDrag);
    c->drag = e.number("drag", 0, kDrag);
    // The requires test is settled at compile time for each T, so a component without a dontRot
    // field still compiles. hasDontRot then decides whether the entry's value is read; it is false
    // for NormalBike and NormalAI.
    if constexpr (requires { c->dontRot; }) {
        if (hasDontRot) c->dontRot = e.flag("dontRot", false);
    }
    return o;
}

GameObject* camPos(const Entry& e) {
    static const char* kNames[] = {"CamPos", "CamPos (2)", "CamPos (3)", "CamPos (4)"};
    const float view = e.number("view", 1, kAngle);
    // The cast drops the fraction, so comparing it with the number turns away values like 2.5.
    // What is left, 1 to 4, picks kNames[0] to kNames[3]: view 3 gives "CamPos (3)".
    const int index = static_cast<int>(view);
    if (index != view || index < 1 || index > 4) e.fail("view", "must be 1, 2, 3 or 4");
    // Works on a copy, since the entry's JSON is const and belongs to the caller. The copy has to
    // live until volume returns, because named refers to it. With the name erased, placed falls
    // back to the one passed here.
    nlohmann::json unnamed = e.json;
    unnamed.erase("name");  // the camera matches the object by this exact name
    const Entry named{e.file, unnamed, e.path, e.level};
    return volume(named, kNames[index - 1]);
}

GameObject* stopBike(const Entry& e) {
    // Looked up before the volume is created, so the volume's own name cannot match and an entry
    // cannot refer to itself.
    GameObject* carrier = referencedWith<Animation>(e, "carrier", "animation (build it as a \"Carrier\")");
    GameObject* o = volume(e, "StopBike");
    o->addComponent<StopBike>()->parentObj = carrier;
    return o;
}

// A platform that carries the bike: a box with an animation, started by StopBike or AnimatorOn.
// Its child 0 is the guard that StopBike removes when it lets the bike go. It carries by
// parenting (StopBike makes the bike its child), so it is a moving static collider, not a
// kinematic body: a kinematic platform would also push the bike up and move it twice as far.
GameObject* carrier(const Entry& e) {
    GameObject* o = prop(e, "Carrier");
    // prop has already set the tag with "Untagged" as the default; reading it again changes that
    // default to "Ground". A tag given in the entry comes out the same both times.
    o->setTag(e.file.text(e.json, "tag", e.at("tag"), "Ground"));
    // Made even if the entry has no "guard", as an empty object without collider or visual, so
    // there is still a child for StopBike to remove.
    GameObject* guard = GameObject::create("guard", o->transform());
    if (e.json.contains("guard")) {
        const auto& g = e.json.at("guard");
        const std::string gp = e.at("guard");
        const Vector2 c = e.file.vec2(g, "center", gp + ".center");
        if (!g.is_object()) e.file.fail(gp, "must be an object with \"center\" and \"size\"");
        const Vector2 s = e.file.vec2(g, "size", gp + ".size", kLength);
        const Vector3 size{s.x, s.y, boxSize(e).z};
        guard->transform()->setLocalPosition({c.x, c.y, 0});
        guard->addComponent<BoxCollider>()->setSize(size);
        addBoxVisual(guard, size, e.file.color(g, "color", gp + ".color", Color::fromHex(0xd8c23a)));
    }
    addAnimation(e, o, e.file.require(e.json, "animation", e.at("animation")), e.at("animation"));
    return o;
}

GameObject* scenery(const Entry& e) {
    GameObject* o = prop(e, "Prop");
    // Without a "rigidbody" object the prop gets no body. With one, gravity is off unless asked
    // for, and the constraints leave x, y and rotation about z free.
    if (const nlohmann::json* r = e.file.object(e.json, "rigidbody", e.at("rigidbody"))) {
        const std::string rp = e.at("rigidbody");
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(e.file.number(*r, "mass", rp + ".mass", 1, kMass));
        rb->setUseGravity(e.file.flag(*r, "useGravity", rp + ".useGravity", false));
        // Scenery moves along the track only, like the bikes.
        rb->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY);
    }
    if (e.json.contains("animation")) addAnimation(e, o, e.json.at("animation"), e.at("animation"));
    return o;
}

GameObject* move(const Entry& e) {
    GameObject* o = prop(e, "Move");
    auto* m = o->addComponent<Move>();
    // "to" is a position like "center", not an offset as in animation keys: from center (5, 1), a
    // "to" of (5, 4) lies 3 units higher. z is copied from the placed object, so the target is at
    // the same depth.
    const Vector2 to = e.file.vec2(e.json, "to", e.at("to"));
    m->finalPos = {to.x, to.y, o->transform()->localPosition().z};
    // A volume (MoveSceneObject) usually starts it; "enabled": true glides at the race start.
    m->setEnabled(e.flag("enabled", false));
    return o;
}

GameObject* rotate(const Entry& e) {
    GameObject* o = prop(e, "Rotate");
    o->addComponent<Rotate>()->speed = e.number("speed", kTurnRate);
    return o;
}

GameObject* constantRotation(const Entry& e) {
    GameObject* o = prop(e, "ConstantRotation");
    o->addComponent<ConstantRotation>()->rotationSpeed = e.number("rotationSpeed", 10, kTurnRate);
    return o;
}

GameObject* effectManager(const Entry& e) {
    GameObject* o = placed(e, "EffectManager");
    auto* manager = o->addComponent<EffectManager>();
    e.file.require(e.json, "effects", e.at("effects"));
    const auto& list = e.file.list(e.json, "effects", e.at("effects"), kMaxEffects);
    if (list.empty()) e.fail("effects", "must be a list of effects");
    // Effects become children of the manager in list order, and that order gives the indexes
    // currentEffect uses.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string ep = e.at("effects") + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) e.file.fail(ep, "must be an object with a \"look\"");
        const std::string look = e.file.text(list[i], "look", ep + ".look", "sparkle");
        const Color color = e.file.color(list[i], "color", ep + ".color", Color::fromHex(0xffd23a));
        GameObject* effect = GameObject::create(e.file.text(list[i], "name", ep + ".name", look), o->transform());
        auto* vfx = effect->addComponent<VisualEffect>();
        if (look == "sparkle") {
            vfx->setBursts(VisualEffect::sparkle(color));
        } else if (look == "dustPuff") {
            vfx->setBursts(VisualEffect::dustPuff(color));
        } else if (look == "fireworks") {
            vfx->setBursts(VisualEffect::fireworks(color, e.file.color(list[i], "color2", ep + ".color2", Color::white())));
        } else {
            e.file.fail(ep + ".look", "must be sparkle, dustPuff or fireworks");
        }
        vfx->setLoop(true);
        manager->effects.push_back(effect);
    }
    // The read allows 0 to 64; the test below narrows that to whole numbers less than the list's
    // size. With three effects 0, 1 and 2 pass, while 1.5 and 3 fail. The default 0 fits, as an
    // empty list was refused above.
    const float current = e.number("currentEffect", 0, Range::between(0, kMaxEffects));
    if (current != static_cast<int>(current) || current >= static_cast<float>(list.size()))
        e.fail("currentEffect", "must be the index of one of the effects");
    manager->currentEffect = static_cast<int>(current);
    return o;
}

GameObject* activeDeActive(const Entry& e) {
    if (!e.json.contains("activate") && !e.json.contains("deactivate"))
        e.fail("activate", "is missing (give \"activate\", \"deactivate\" or both)");
    // Both names are resolved before the volume is created, so neither can match the volume
    // itself. If the entry gives one of the two, the other stays null.
    GameObject* show = e.json.contains("activate") ? referenced(e, "activate") : nullptr;
    GameObject* hide = e.json.contains("deactivate") ? referenced(e, "deactivate") : nullptr;
    GameObject* o = volume(e, "ActiveDeActive");
    auto* c = o->addComponent<ActiveDeActive>();
    c->active = show;
    c->deActive = hide;
    return o;
}

using Builder = std::function<GameObject*(const Entry&)>;

// The table is made at the first call and kept for later ones. Its keys are the exact "type"
// strings of the level entries, so a new kind needs a row here, and renaming a key breaks the
// levels that use it.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> table = {
        // The player's volumes.
        {"IncreaseSpeed", [](const Entry& e) { return plainVolume<IncreaseSpeed>(e, "IncreaseSpeed"); }},
        {"DecreaseSpeed", [](const Entry& e) { return plainVolume<DecreaseSpeed>(e, "DecreaseSpeed"); }},
        {"ControlBike", [](const Entry& e) { return dragVolume<ControlBike>(e, "ControlBike", true); }},
        {"NormalBike", [](const Entry& e) { return dragVolume<NormalBike>(e, "NormalBike", false); }},
        {"FreezeRot", [](const Entry& e) { return plainVolume<FreezeRot>(e, "FreezeRot"); }},
        {"EnableRot", [](const Entry& e) { return plainVolume<EnableRot>(e, "EnableRot"); }},
        {"LeftLean", [](const Entry& e) { return plainVolume<LeftLean>(e, "LeftLean"); }},
        {"RightLean", [](const Entry& e) { return plainVolume<RightLean>(e, "RightLean"); }},
        {"PlaySpeed", [](const Entry& e) { return plainVolume<PlaySpeed>(e, "PlaySpeed"); }},
        {"StopBike", stopBike},
        {"PlayerTrigger",
         [](const Entry& e) {
             // A Prop has a Rigidbody just when its entry gives "rigidbody", so a plain one is
             // refused here.
             GameObject* target = referencedWith<Rigidbody>(e, "target", "rigid body (give the prop a \"rigidbody\")");
             GameObject* o = volume(e, "PlayerTrigger");
             o->addComponent<PlayerTrigger>()->thisObj = target;
             return o;
         }},
        {"ActiveDeActive", activeDeActive},
        {"AnimatorOn",
         [](const Entry& e) {
             GameObject* target = referencedWith<Animation>(e, "target", "animation");
             GameObject* o = volume(e, "AnimatorOn");
             o->addComponent<AnimatorOn>()->animateObj = target;
             return o;
         }},
        {"MoveSceneObject",
         [](const Entry& e) {
             // Among the kinds in this table, only "Move" adds this component.
             GameObject* target = referencedWith<Move>(e, "target", "Move animator");
             GameObject* o = volume(e, "MoveSceneObject");
             o->addComponent<MoveSceneObject>()->thisObject = target;
             return o;
         }},
        // The opponent's volumes.
        {"AIIncreaseSpeed", [](const Entry& e) { return plainVolume<AIIncreaseSpeed>(e, "AIIncreaseSpeed"); }},
        {"AIDecreaseSpeed", [](const Entry& e) { return plainVolume<AIDecreaseSpeed>(e, "AIDecreaseSpeed"); }},
        {"HandleAI", [](const Entry& e) { return dragVolume<HandleAI>(e, "HandleAI", true); }},
        {"NormalAI", [](const Entry& e) { return dragVolume<NormalAI>(e, "NormalAI", false); }},
        {"StopAI", [](const Entry& e) { return plainVolume<StopAI>(e, "StopAI"); }},
        // The chase camera's retargeting triggers.
        {"CamPos", camPos},
        // Scenery and animators.
        {"Prop", scenery},
        {"Carrier", carrier},
        {"Move", move},
        {"Rotate", rotate},
        {"ConstantRotation", constantRotation},
        {"EffectManager", effectManager},
        {"PEDestoryTimed",
         [](const Entry& e) {
             // Just a named point with a pose, without collider or visual. Practice below is built
             // the same way.
             GameObject* o = placed(e, "PEDestoryTimed");
             o->addComponent<PEDestoryTimed>();
             return o;
         }},
        {"Practice",
         [](const Entry& e) {
             GameObject* o = placed(e, "Practice");
             o->addComponent<Practice>();
             return o;
         }},
    };
    return table;
}

}  // namespace

// The entry has to be an object before its fields can be read, and its type has to be known before
// a builder is called. The result is already a child of parent.
GameObject* buildTrackObject(const AssetFile& file, const nlohmann::json& entry, const std::string& path,
                             GameObject* parent) {
    if (!entry.is_object()) file.fail(path, "must be an object with a \"type\"");
    if (!parent) file.fail(path, "has no level object to be built under");
    const std::string type = file.text(entry, "type", path + ".type", "");
    if (type.empty()) file.fail(path + ".type", "is missing");
    const auto& table = builders();
    const auto it = table.find(type);
    // The iterator is used below without another test, which relies on fail not returning.
    if (it == table.end()) file.fail(path + ".type", "unknown kind \"" + type + "\"");
    // Awake and OnEnable wait until every field of the entry is set (a Move must know where to go).
    LifecycleBatch batch;
    const Entry e{file, entry, path, parent};
    GameObject* o = it->second(e);
    // Set while the batch is still open, so an object meant to start inactive is already inactive
    // when the waiting calls are due.
    if (!e.flag("active", true)) o->setActive(false);
    return o;
}

}  // namespace scenes
