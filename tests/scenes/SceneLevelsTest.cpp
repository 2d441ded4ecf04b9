// The level format: every shape and element builds, malformed entries are refused naming the
// file and the field, and a broken level among the game's levels leaves the others playable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "ride/CheckPoints.h"
#include "race/GameController1.h"
#include "race/LevelComplete.h"
#include "ride/Checkpoint.h"
#include "scenes/builders/GameplayScene.h"
#include "scenes/readers/AssetFile.h"
#include "tests/support/TempDir.h"

using namespace scenes;

namespace {

class SceneLevels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::setEcho(false);
        // Drops messages captured by earlier tests, which could otherwise satisfy the search for
        // the broken level's log entry.
        engine::Debug::clearCapture();
        // The shipped levels are not copied, so the game sees just the levels a test writes. The
        // count of three desert levels below depends on that.
        std::filesystem::create_directories(dir_ / "levels" / "desert");
        std::filesystem::create_directories(dir_ / "bikes");
        // The race scene builds the store's bikes and reads the progression tables.
        std::filesystem::copy(assetsDir() + "/bikes", dir_ / "bikes");
        std::filesystem::create_directories(dir_ / "garage");
        std::filesystem::copy_file(assetsDir() + "/garage/catalogue.json", dir_ / "garage" / "catalogue.json");
        std::filesystem::copy(assetsDir() + "/progress", dir_ / "progress");
        // Set last, because the copies above ask assetsDir() for the source folder.
        setenv("FLIPSIDE_ASSETS", dir_.str().c_str(), 1);
    }
    void TearDown() override { unsetenv("FLIPSIDE_ASSETS"); }
    // The name is relative to levels/ and carries its extension. Its folder must already exist,
    // and SetUp makes only levels/ and levels/desert.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "levels" / name) << text; }
    // Gives the refusal, or "" when the level builds. All calls in a test share engine_, so what
    // one call builds is not cleared away before the next.
    std::string errorOf(const std::string& level) {
        try {
            buildLevel(level);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    TempDir dir_;
    engine::Prefs::Scope profile_{engine::PrefStore::openInMemory()};
    // Declared last and so destroyed first, while the preferences and the asset folder it may
    // still use exist.
    engine::Engine engine_;
};

// The environment is Ship although the test saves this as desert/1, so it shows that the
// environment comes from the file and not from the folder. The container alone has a name of its
// own; the other pieces are looked up by their shape.
const char* kEveryPiece = R"({
  "environment": "Ship",
  "start": [0, 0.05],
  "finish": [90, 0],
  "opponentStart": [0, 0.05],
  "pieces": [
    { "shape": "box", "center": [20, -0.5], "size": [60, 1], "tag": "Ground" },
    { "shape": "ramp", "from": [30, 0], "length": 5, "height": 1 },
    { "shape": "plank", "from": [40, 0], "to": [50, 1] },
    { "shape": "curve", "points": [[50, 1], [55, 2], [60, 1]] },
    { "shape": "bumps", "from": [60, 0], "length": 10, "count": 2, "height": 0.4 },
    { "shape": "container", "center": [80, 1.3], "name": "box car" }
  ],
  "checkpoints": { "gates": [ { "at": [25, 0] }, { "at": [45, 0] } ], "volumes": [ { "at": [25, 0] } ] }
})";

TEST_F(SceneLevels, EveryElementBuildsUnderTheLevelObject) {
    write("desert/1.json", kEveryPiece);
    LevelInfo info;
    engine::GameObject* level = buildLevel("desert/1", &info);
    EXPECT_EQ(info.environment, Environment::Ship);
    EXPECT_TRUE(info.hasFinish);
    ASSERT_NE(info.opponentStart, nullptr);
    // The start and the finish must be the first two children, ahead of the pieces, as the lines
    // below reach them by index.
    EXPECT_EQ(level->transform()->getChild(0)->name(), "start");
    EXPECT_EQ(level->transform()->getChild(1)->name(), "finish");
    EXPECT_NE(level->transform()->getChild(1)->gameObject()->getComponent<LevelComplete>(), nullptr);
    EXPECT_EQ(level->transform()->getChild(1)->gameObject()->tag(), "Finish");
    // The last entry is the container, found by its given name instead of its shape.
    for (const char* piece : {"box", "ramp", "plank", "curve", "bumps", "box car"}) {
        engine::Transform* t = level->transform()->find(piece);
        ASSERT_NE(t, nullptr) << piece;
        EXPECT_NE(t->gameObject()->getComponent<engine::Collider>(), nullptr) << piece << " is solid";
    }
    const auto gates = level->getComponentsInChildren<CheckPoints>(true);
    ASSERT_EQ(gates.size(), 2u);
    // Both gates must refer to the same bikePos object, not to one each.
    EXPECT_EQ(gates[0]->bikePos.get(), gates[1]->bikePos.get());
    EXPECT_EQ(gates[0]->gameObject()->tag(), "Checkpoint") << "the rider passes through without a crash";
    // Comes from the single entry under "volumes"; the two gates are counted separately as
    // CheckPoints.
    EXPECT_EQ(level->getComponentsInChildren<Checkpoint>(true).size(), 1u);
}

TEST_F(SceneLevels, MalformedEntriesAreRefusedNamingFileAndField) {
    struct Case {
        const char* what;
        const char* body;
        const char* expected;
    } cases[] = {
        {"plank of no length", R"({ "shape": "plank", "from": [1, 1], "to": [1, 1] })", "field 'pieces[0]' needs two points apart"},
        {"curve running back", R"({ "shape": "curve", "points": [[5, 0], [2, 1]] })", "field 'pieces[0]' must run left to right"},
        {"curve with one point", R"({ "shape": "curve", "points": [[5, 0]] })", "field 'pieces[0].points' must be a list of at least two"},
        {"curve point not a pair", R"({ "shape": "curve", "points": [[5, 0], [6]] })", "field 'pieces[0].points[1]' must be a list of two numbers"},
        {"bumps without a count", R"({ "shape": "bumps", "from": [0, 0], "length": 5, "height": 1 })", "field 'pieces[0].count' is missing"},
        {"container at nowhere", R"({ "shape": "container" })", "field 'pieces[0].center' is missing"},
    };
    for (const Case& c : cases) {
        // The body is the one piece in the list, so its faults are reported under pieces[0].
        write("broken.json", std::string("{\n  \"start\": [0, 0],\n  \"pieces\": [\n    ") + c.body + "\n  ]\n}\n");
        const std::string error = errorOf("broken");
        // The file and the field are looked for separately, so these cases do not fix the line
        // number between them.
        EXPECT_NE(error.find("broken.json:"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    // A gates list that is present but empty is refused too, so a level without gates has to leave
    // the key out.
    write("broken.json", R"({ "start": [0, 0], "pieces": [], "checkpoints": { "gates": [] } })");
    EXPECT_NE(errorOf("broken").find("field 'checkpoints.gates' must be a list of points"), std::string::npos);
    // The entry is an object but lacks "at", so the message must lead down to the key inside
    // gates[0].
    write("broken.json", R"({ "start": [0, 0], "pieces": [], "checkpoints": { "gates": [ { "where": [1, 0] } ] } })");
    EXPECT_NE(errorOf("broken").find("field 'checkpoints.gates[0].at' is missing"), std::string::npos);
}

TEST_F(SceneLevels, ABrokenLevelIsLoggedAndTheOthersStillPlay) {
    write("desert/1.json", kEveryPiece);
    // Valid JSON with an unknown shape, placed between two good levels so that a shift in their
    // numbering would show.
    write("desert/2.json", "{ \"start\": [0, 0], \"pieces\": [ { \"shape\": \"blob\" } ] }");
    write("desert/3.json", kEveryPiece);
    engine::Prefs::setInt("Stage", 0);
    // Counts from zero: stage 0 is desert and 2 picks desertLevels[2], which is desert/3, the
    // level after the broken one.
    engine::Prefs::setInt("Desert_No", 2);
    // The scene list is static, so it is emptied before the two scenes of this test are added.
    engine::SceneManager::clearBuild();
    engine::SceneManager::addToBuild("MainMenu", [] {});
    engine::SceneManager::addToBuild("Gameplay", [] { buildGameplayScene({}); });
    engine::SceneManager::loadScene("Gameplay");
    engine_.tick(0.02f);
    // The second tick passes no time; the race is looked up after both.
    engine_.tick(0);
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    // The broken level keeps its slot. Were it dropped, the list would hold two levels and index 2
    // would no longer reach desert/3.
    ASSERT_EQ(race->desertLevels.size(), 3u);
    EXPECT_FALSE(race->desertLevels[1]) << "the broken level's slot is empty";
    EXPECT_TRUE(engine::Debug::capturedContains("desert/2.json"));
    EXPECT_TRUE(engine::Debug::capturedContains("field 'pieces[0].shape'"));
    ASSERT_TRUE(race->currentLevelobj);
    EXPECT_EQ(race->currentLevelobj.get(), race->desertLevels[2].get()) << "Desert 3 still plays";

    // Chosen by name, the same broken file is an error for whoever chose it.
    bool refused = false;
    // A level named in the options takes the other path: the AssetError reaches the caller instead
    // of being logged and leaving an empty slot.
    try {
        GameplayOptions options;
        options.level = "desert/2";
        buildGameplayScene(options);
    } catch (const AssetError&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

TEST_F(SceneLevels, LevelNamesStayInsideTheLevelsFolder) {
    write("desert/1.json", kEveryPiece);
    // The file is a complete, valid level, so "../secret" can be refused only for its name and not
    // for a missing or malformed file.
    std::ofstream(dir_ / "secret.json") << kEveryPiece;  // a JSON file outside levels/
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"desert/1", true}, {"test/ramp", true}, {"my-track_2", true}, {"../secret", false},
                 {"desert/../../secret", false}, {"/etc/passwd", false}, {"desert/", false}, {"", false},
                 {"desert//1", false}, {"desert/1.json", false}, {"desert 1", false}};
    // "test/ramp" and "my-track_2" are valid although no such files exist here, because
    // validLevelName judges the name alone. "desert/1.json" is refused, as names are given without
    // the extension.
    for (const Case& c : cases) {
        EXPECT_EQ(validLevelName(c.name), c.valid) << c.name;
        if (!c.valid) {
            // Building must give the name as the reason, which shows that buildLevel checks it as
            // well and does not leave that to its callers.
            EXPECT_NE(errorOf(c.name).find("is not a level"), std::string::npos) << c.name;
        }
    }
    // Must be false even though the file is there, so asking about a name reveals nothing outside
    // levels/.
    EXPECT_FALSE(levelExists("../secret"));
}

TEST_F(SceneLevels, LevelNamesAreTheNumbersPlayersSee) {
    struct Case {
        const char* name;
        const char* folder;
        int number;
        int stage;
    } cases[] = {{"desert/1", "desert", 1, 0}, {"snow/12", "snow", 12, 1}, {"ship/3", "ship", 3, 2},
                 {"versus/7", "versus", 7, 3}, {"test/ramp", "test", 0, -1}, {"desert/x", "desert", 0, 0},
                 {"flat", "flat", 0, -1}};
    for (const Case& c : cases) {
        // "snow/12" splits into folder snow and number 12. A last part that is not a number gives
        // 0, as in "desert/x", and a name with no slash, as "flat", is taken whole as the folder.
        const LevelName n = parseLevelName(c.name);
        EXPECT_EQ(n.folder, c.folder) << c.name;
        EXPECT_EQ(n.number, c.number) << c.name;
        // The stage depends on the folder alone: "desert/x" has no number yet still gives stage 0,
        // while folders outside the four stages give -1.
        EXPECT_EQ(stageOfFolder(n.folder), c.stage) << c.name;
    }
}

}  // namespace
