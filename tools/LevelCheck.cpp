/*
 * Builds a level in an engine of its own, with preferences kept in memory, and gathers what is
 * wrong with it as text. Checker works from two sources: the raw JSON, for what the designer
 * wrote, and rays cast into the built scene, for what stands there. So the level must be built and
 * physics synced before the start and finish are checked. The checks append to one shared problem
 * list and carry on after a finding, while an exception from loading or building ends the check
 * and joins the list as its text. The level names come from a walk over the level folder.
 */
#include "tools/LevelCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/readers/AssetFile.h"

using engine::Vector2;
using engine::Vector3;

namespace tools {

namespace {

constexpr float kBikeHeight = 2.0f;       // the bike with its rider standing on it, metres
// Half of this to each side of the start gives the outer probes of checkStart: for a start at x 10
// they fall at 9.3 and 10.7.
constexpr float kWheelbase = 1.4f;
constexpr float kGroundTolerance = 0.15f;  // how far above the start a surface may rise under the wheels
constexpr float kFinishGroundReach = 4.0f;  // the track must lie within this below the finish

// Volumes that change how the bike rides, and the ones that set it back.
const std::map<std::string, std::vector<std::string>> kClosedBy = {
    {"IncreaseSpeed", {"DecreaseSpeed", "NormalBike", "ControlBike"}},
    {"ControlBike", {"NormalBike"}},
    {"FreezeRot", {"EnableRot"}},
    {"HandleAI", {"NormalAI"}},
};

// Holds references, so the file and the problem list must outlive it.
struct Checker {
    const scenes::AssetFile& f;
    std::vector<std::string>& problems;

    // AssetFile::fail words the message and throws it; catching the error here keeps its text and
    // lets the remaining checks run.
    void add(const std::string& field, const std::string& problem) {
        try {
            f.fail(field, problem);
        } catch (const scenes::AssetError& e) {
            problems.push_back(e.what());
        }
    }

    // Absent, null and malformed values all come back empty, so a caller that must tell them apart
    // has to look at the JSON itself.
    std::optional<Vector2> point(const nlohmann::json& parent, const char* key) {
        // The key is tested before it is indexed, because [] on a const JSON object with an absent
        // key is undefined.
        if (!parent.is_object() || !parent.contains(key) || !parent[key].is_array() || parent[key].size() != 2) return {};
        if (!parent[key][0].is_number() || !parent[key][1].is_number()) return {};
        return Vector2{parent[key][0].get<float>(), parent[key][1].get<float>()};
    }

    // The highest solid surface under `x` between `top` and `bottom`, if any.
    std::optional<float> surfaceBelow(float x, float top, float bottom) {
        engine::RaycastHit hit;
        // Colliders on the Trigger layer are taken out of the mask, so none of them passes for a
        // piece of track.
        const unsigned mask = engine::Physics::DefaultRaycastLayers & ~(1u << engine::Layers::nameToLayer("Trigger"));
        if (!engine::Physics::raycast({x, top, 0}, {0, -1, 0}, hit, top - bottom, mask)) return {};
        return hit.point.y;
    }

    // Casts one ray under each wheel and one between them; the first surface a ray meets decides.
    // With the start at height 5 a ray runs from 65 down to 5.15: a surface at 6 is reported, one
    // at 8 leaves room for the rider, and one at 5.1 is ground within the tolerance and is not
    // reached.
    void checkStart(Vector2 start) {
        for (float dx : {-kWheelbase / 2, 0.0f, kWheelbase / 2}) {
            // From well above, so a piece the start sits in is not skipped as containing the ray.
            const std::optional<float> y = surfaceBelow(start.x + dx, start.y + 60, start.y + kGroundTolerance);
            if (y && *y < start.y + kBikeHeight) {
                add("start", "is inside or under a piece (a surface at height " + std::to_string(*y) +
                                 " over x " + std::to_string(start.x + dx) + ")");
                // One report is enough: a piece lying over all three columns would otherwise be
                // listed three times.
                return;
            }
        }
    }

    void checkFinish(Vector2 start, std::optional<Vector2> finish, bool versus) {
        const nlohmann::json& root = f.root();
        if (!finish) {
            // point() returned empty for null as well as for an absent key, so the JSON is asked
            // again to word the problem.
            add("finish", root.contains("finish") && root["finish"].is_null() ? "is null: the level cannot be finished"
                                                                               : "is missing");
            return;
        }
        if (finish->x <= start.x) add("finish", "lies behind the start");
        // The ray begins 1 m above the finish, so a finish sunk slightly into the track still
        // meets its surface. For a finish at height 10 it covers 11 down to 6.
        if (!surfaceBelow(finish->x, finish->y + 1, finish->y - kFinishGroundReach))
            add("finish", "is not over the track (no surface within " + std::to_string(kFinishGroundReach) + " m below it)");
        const nlohmann::json* cps = root.contains("checkpoints") ? &root["checkpoints"] : nullptr;
        for (const char* list : {"gates", "volumes"}) {
            // contains() is false on anything that is not an object, so a checkpoints value of
            // another kind is passed over here.
            if (!cps || !cps->contains(list) || !(*cps)[list].is_array()) continue;
            for (std::size_t i = 0; i < (*cps)[list].size(); ++i)
                if (const auto at = point((*cps)[list][i], "at"); at && at->x >= finish->x)
                    add("checkpoints." + std::string(list) + "[" + std::to_string(i) + "].at", "lies past the finish");
        }
        if (versus) {
            // One StopAI is enough, judged by its centre: exactly at the finish counts, short of
            // it does not.
            bool stops = false;
            if (root.contains("volumes") && root["volumes"].is_array())
                for (const auto& v : root["volumes"])
                    if (v.is_object() && v.value("type", "") == "StopAI")
                        if (const auto c = point(v, "center"); c && c->x >= finish->x) stops = true;
            if (!stops) add("volumes", "has no StopAI at or past the finish: the opponent never stops");
        }
    }

    // Compares volumes by the x of their centres, not by their order in the file. One closer can
    // serve several openers, and a ControlBike that closes an IncreaseSpeed is itself an opener
    // that needs a NormalBike further on.
    void checkZonesClosed() {
        const nlohmann::json& root = f.root();
        if (!root.contains("volumes") || !root["volumes"].is_array()) return;
        // The index is the volume's place in the JSON array; entries skipped below would make a
        // position in `placed` point at the wrong one.
        struct Placed { std::string type; float x; std::size_t index; };
        std::vector<Placed> placed;
        for (std::size_t i = 0; i < root["volumes"].size(); ++i) {
            const auto& v = root["volumes"][i];
            if (!v.is_object() || !v.contains("type") || !v["type"].is_string()) continue;
            if (const auto c = point(v, "center")) placed.push_back({v["type"].get<std::string>(), c->x, i});
        }
        for (const Placed& opener : placed) {
            const auto closers = kClosedBy.find(opener.type);
            if (closers == kClosedBy.end()) continue;
            const bool closed = std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
                // The closer must lie strictly further along: a FreezeRot at x 160 is closed by an
                // EnableRot at 190, but not by one at 160.
                return p.x > opener.x && std::find(closers->second.begin(), closers->second.end(), p.type) != closers->second.end();
            });
            if (!closed)
                add("volumes[" + std::to_string(opener.index) + "].type",
                    "is a " + opener.type + " that no later volume sets back (" + closers->second.front() + ")");
        }
    }
};

}  // namespace

std::vector<std::string> checkLevel(const std::string& levelName) {
    std::vector<std::string> problems;
    // The name becomes part of a path, so it is checked before any file is opened or engine built.
    if (!scenes::validLevelName(levelName)) return {levelName + ": not a level name"};
    const std::string relative = "levels/" + levelName + ".json";
    engine::Debug::setEcho(false);
    // Declared before the engine and so destroyed after it: the in-memory preferences are in place
    // for the engine's whole life.
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    try {
        const scenes::AssetFile f = scenes::AssetFile::load(relative);
        scenes::LevelInfo info;
        scenes::buildLevel(levelName, &info);
        // No frame is run here, so the colliders just placed are synced by hand before the rays
        // look for them.
        engine::Physics::syncTransforms();
        Checker c{f, problems};
        const bool versus = levelName.rfind("versus/", 0) == 0;
        // Test levels may do without an idea, medals and a finish; their start and zones are still
        // checked.
        const bool gameLevel = levelName.rfind("test/", 0) != 0;
        if (gameLevel && f.text(f.root(), "idea", "idea", "").empty())
            c.add("idea", "is missing: every level states its idea in one line, shown on the loading screen");
        if (gameLevel && !versus && !f.root().contains("medals"))
            c.add("medals", "is missing: set them from the level's replay with tools/levels/medals.py");
        // The finish is judged against the start, so without a readable start neither check runs.
        if (const auto start = c.point(f.root(), "start")) {
            c.checkStart(*start);
            if (gameLevel) c.checkFinish(*start, c.point(f.root(), "finish"), versus);
        }
        c.checkZonesClosed();
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    return problems;
}

// Throws when the level folder cannot be opened.
std::vector<std::string> shippedLevels() {
    std::vector<std::string> levels;
    const std::filesystem::path root = scenes::assetsDir() + "/levels";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Gives the form checkLevel takes: desert/4.json under the root becomes "desert/4", with
        // forward slashes on any platform.
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        levels.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting keeps the list stable. It sorts as text:
    // "desert/10" comes before "desert/2".
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace tools
