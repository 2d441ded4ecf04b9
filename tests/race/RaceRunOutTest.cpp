// Past the finish line the rider lets go and the rear wheel locks: the bike skids to a stop on
// the ground beyond the line. That ground must be longer than the longest stop of any store bike
// at its top speed, or the fastest bikes roll off the end of the level behind the finish panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "ride/BodyTrigger.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/builders/MainMenuScene.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/GarageCatalogue.h"

using namespace engine;

namespace {

// From the body's centre to the front of the front tyre, with room to spare.
constexpr float kBodyToFront = 1.5f;

struct Stop {
    bool finished = false, stopped = false;
    float topSpeed = 0, finishSpeed = 0, distance = 0;  // distance: from the finish line to where it stood still
};

// Full throttle over test/runout's long flat (after `wait` seconds standing), through its finish
// line at top speed, and on until the bike stands still.
Stop rideThroughTheFinish(const std::string& bike, const scenes::PartPhysics& parts, float wait) {
    Prefs::Scope profile(PrefStore::openInMemory());
    Engine engine;
    const scenes::AssetFile level = scenes::AssetFile::load("levels/test/runout.json");
    const float finishX = level.vec2(level.root(), "finish", "finish").x;
    harness::RideOptions options;
    options.scene.level = "test/runout";
    options.scene.bike = bike;
    options.scene.bikeParts = parts;
    options.input = records::parseInputScript(wait > 0 ? "none " + std::to_string(wait) + "; throttle 20" : "throttle 20");
    options.afterFinishSeconds = 12;
    Stop s;
    options.afterFrame = [&](long long) {
        const Motorcycle_Controller* c = Motorcycle_Controller::instance.get();
        if (!c || !c->body || s.stopped) return;
        const float v = c->body->velocity().x;
        if (!BodyTrigger::finish) {
            s.topSpeed = std::max(s.topSpeed, v);
            s.finishSpeed = v;
        } else if (std::fabs(v) < 0.3f) {
            s.stopped = true;
            s.distance = c->body->position().x - finishX;
        }
    };
    s.finished = harness::runRide(options).outcome == "finished";
    return s;
}

// Where the ground under the finish line ends, metres past the line.
float groundPastTheFinish(const std::string& levelName) {
    const scenes::AssetFile f = scenes::AssetFile::load("levels/" + levelName + ".json");
    const Vector2 finish = f.vec2(f.root(), "finish", "finish");
    float end = -1e9f;
    for (const auto& piece : f.list(f.root(), "pieces", "pieces", 10000)) {
        if (piece.value("shape", "") != "box" || piece.value("tag", "") != "Ground" || piece.contains("angle")) continue;
        const Vector2 c = f.vec2(piece, "center", "center"), size = f.vec2(piece, "size", "size");
        const bool underTheLine = std::fabs(c.x - finish.x) <= size.x / 2 && c.y + size.y / 2 <= finish.y + 0.1f &&
                                  c.y + size.y / 2 >= finish.y - 1.0f;
        if (underTheLine) end = std::max(end, c.x + size.x / 2);
    }
    return end - finish.x;
}

struct LongestStop {
    float distance = 0;
    std::string what;
};

// The parts that make a bike faster or lighter lengthen its stop: each store bike stock, with the
// best engine, and with the best engine and the best frame. The skid's length depends a little on
// how the bike pitches as it crosses the line: two rides of each, started a moment apart.
LongestStop measureLongestStop() {
    LongestStop longest;
    for (const scenes::CatalogueBike& b : scenes::garageCatalogue().bikes) {
        const scenes::PartPhysics& engineBest = b.parts[scenes::kEnginePart].back().physics;
        const scenes::PartPhysics& frameBest = b.parts[scenes::kBodyPart].back().physics;
        scenes::PartPhysics both = engineBest;
        both.insert(both.end(), frameBest.begin(), frameBest.end());
        const struct {
            const char* what;
            scenes::PartPhysics parts;
        } fits[] = {{"stock", {}}, {"best engine", engineBest}, {"best engine and frame", both}};
        for (const auto& fit : fits) {
            for (const float wait : {0.0f, 0.4f}) {
                const std::string what = b.bike + ", " + fit.what;
                SCOPED_TRACE(what + ", throttle after " + std::to_string(wait) + " s");
                const Stop s = rideThroughTheFinish(b.bike, fit.parts, wait);
                EXPECT_TRUE(s.finished);
                EXPECT_GE(s.finishSpeed, 0.95f * s.topSpeed) << "crossed the line at top speed";
                EXPECT_TRUE(s.stopped) << "still rolling 12 s after the finish";
                EXPECT_GT(s.distance, 5.0f) << "the locked wheel skids on";
                if (s.finished && s.stopped && s.distance > longest.distance) longest = {s.distance, what};
            }
        }
    }
    return longest;
}

const LongestStop& longestStop() {
    static const LongestStop measured = measureLongestStop();
    return measured;
}

class RaceRunOut : public ::testing::TestWithParam<const char*> {
protected:
    RaceRunOut() { Debug::setEcho(false); }
};

TEST_P(RaceRunOut, EveryLevelLetsTheFastestStoreBikeStopPastItsFinish) {
    const LongestStop& longest = longestStop();
    ASSERT_GT(longest.distance, 5.0f);
    const std::string folder = GetParam();
    const int levels = folder == scenes::kVersusFolder ? scenes::kVersusSlots : scenes::kLevelsPerEnvironment;
    for (int n = 1; n <= levels; ++n) {
        const std::string level = folder + "/" + std::to_string(n);
        EXPECT_GE(groundPastTheFinish(level), longest.distance + kBodyToFront)
            << level << ": the " << longest.what << " stops " << longest.distance << " m past the finish line";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RaceRunOut, ::testing::Values("desert", "snow", "ship", "versus"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
