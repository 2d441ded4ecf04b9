// The level checker: each designer's fault is reported naming the file and the field, and a
// sound level passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "scenes/readers/AssetFile.h"
#include "tests/support/TempDir.h"
#include "tools/LevelCheck.h"

namespace {

// Each test writes a level as JSON into a temporary assets folder and runs the checker on it by
// name. FLIPSIDE_ASSETS steers the lookup to that folder, so no real level is read.
class LevelCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The level folders must exist beforehand, because check opens its file without creating
        // any.
        std::filesystem::create_directories(dir_ / "levels" / "desert");
        std::filesystem::create_directories(dir_ / "levels" / "versus");
        setenv("FLIPSIDE_ASSETS", dir_.str().c_str(), 1);
    }
    // TearDown runs before dir_ is destroyed, so the variable is gone before the folder it names.
    void TearDown() override { unsetenv("FLIPSIDE_ASSETS"); }
    // The name has no extension: "desert/1" is written to levels/desert/1.json and handed to
    // checkLevel as it stands. A second call with the same name replaces the file.
    std::vector<std::string> check(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "levels" / (name + ".json")) << text;
        return tools::checkLevel(name);
    }
    TempDir dir_;
};

// A flat track from x -10 to 190 with its top at y 0; each case adds to it.
std::string level(const std::string& start, const std::string& finish, const std::string& extraPieces = "",
                  const std::string& volumes = "", const std::string& checkpoints = "") {
    // The arguments are pasted in as raw JSON, so a finish of "null" becomes a JSON null.
    // extraPieces follows the ground box and must bring its own leading comma; volumes starts its
    // list and must not. Empty checkpoints leave the whole field out.
    return R"({ "idea": "A test.", "medals": { "gold": 20, "silver": 25, "bronze": 32 }, "environment": "Desert", "start": )" + start + R"(, "finish": )" + finish +
           R"(, "pieces": [ { "shape": "box", "center": [90, -0.5], "size": [200, 1], "tag": "Ground" })" + extraPieces +
           R"( ], "volumes": [ )" + volumes + R"( ])" + (checkpoints.empty() ? "" : R"(, "checkpoints": )" + checkpoints) + " }";
}

TEST_F(LevelCheck, ReportsEachDesignFaultWithItsField) {
    struct Case {
        const char* what;
        // Owns its text, since the cases are built at run time from temporaries that a plain
        // pointer would outlive.
        std::string text;
        const char* field;  // expected in the one problem reported
    };
    // Each case breaks an otherwise sound level in one place. The low roof's underside is at 1.5 -
    // 0.1 = 1.4, only 1.35 above the start; silver at 19 undercuts gold at 20; the gate at 160
    // lies past the finish at 150. In the last case the zone closes at x 20 but opens at 40, and
    // the opening volume, index 1, is the one named.
    const Case cases[] = {
        {"start inside a box", level("[0, 0.05]", "[150, 0]", R"(, { "shape": "box", "center": [0, 0.5], "size": [2, 1] })"),
         "'start'"},
        {"start under a low roof", level("[0, 0.05]", "[150, 0]", R"(, { "shape": "box", "center": [0, 1.5], "size": [3, 0.2] })"),
         "'start'"},
        {"finish behind the start", level("[50, 0.05]", "[20, 0]"), "'finish'"},
        {"finish in the air", level("[0, 0.05]", "[150, 30]"), "'finish'"},
        {"no finish", level("[0, 0.05]", "null"), "'finish'"},
        {"no idea", std::regex_replace(level("[0, 0.05]", "[150, 0]"), std::regex(R"("idea": "A test.", )"), ""), "'idea'"},
        {"no medal times", std::regex_replace(level("[0, 0.05]", "[150, 0]"), std::regex(R"("medals": \{[^}]*\}, )"), ""),
         "'medals'"},
        {"silver faster than gold",
         std::regex_replace(level("[0, 0.05]", "[150, 0]"), std::regex(R"("silver": 25)"), R"("silver": 19)"),
         "'medals.silver'"},
        {"gate past the finish", level("[0, 0.05]", "[150, 0]", "", "", R"({ "gates": [ { "at": [160, 0] } ] })"),
         "'checkpoints.gates[0].at'"},
        {"control zone never closed",
         level("[0, 0.05]", "[150, 0]", "", R"({ "type": "ControlBike", "center": [40, 1.5], "size": [1, 3], "angularDrag": 2 })"),
         "'volumes[0].type'"},
        {"speed zone closed before it opens",
         level("[0, 0.05]", "[150, 0]", "",
               R"({ "type": "DecreaseSpeed", "center": [20, 1.5], "size": [1, 3] }, { "type": "IncreaseSpeed", "center": [40, 1.5], "size": [1, 3] })"),
         "'volumes[1].type'"},
    };
    for (const Case& c : cases) {
        const auto problems = check("desert/1", c.text);
        // Exactly one problem is required, so a fault that also sets off a second report fails the
        // case. The assertion also guards problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << (problems.empty() ? "none" : problems[0]);
        EXPECT_NE(problems[0].find("desert/1.json:"), std::string::npos) << c.what << ": " << problems[0];
        // The expected field includes its quotes, so 'medals' is not satisfied by a report about
        // 'medals.silver'.
        EXPECT_NE(problems[0].find(c.field), std::string::npos) << c.what << ": " << problems[0];
    }
}

TEST_F(LevelCheck, ASoundLevelAndAClosedZonePass) {
    // The zone opened at x 40 is closed at 60, and the gate at 100 lies between start and finish.
    // The two volume literals join into one string, which is why the first ends in a comma.
    EXPECT_TRUE(check("desert/1", level("[0, 0.05]", "[150, 0]", "",
                                        R"({ "type": "ControlBike", "center": [40, 1.5], "size": [1, 3], "angularDrag": 2 },)"
                                        R"({ "type": "NormalBike", "center": [60, 1.5], "size": [1, 3], "angularDrag": 0.05 })",
                                        R"({ "gates": [ { "at": [100, 0] } ] })"))
                    .empty());
}

TEST_F(LevelCheck, AVersusLevelNeedsTheOpponentsStopPastTheFinish) {
    // Written out in full because level() has no place for opponentStart. There are no medals
    // either, and the single expected problem shows that a versus level is not faulted for that.
    const std::string noStop = R"({ "idea": "A test.", "environment": "Desert", "start": [0, 0.05], "finish": [150, 0], "opponentStart": [0, 0.05],
      "pieces": [ { "shape": "box", "center": [90, -0.5], "size": [200, 1] } ] })";
    const auto problems = check("versus/1", noStop);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("StopAI"), std::string::npos) << problems[0];
}

TEST_F(LevelCheck, AFileTheGameRefusesIsReportedAsTheGameReportsIt) {
    // Medals are missing and the pieces are empty too, yet only the environment may be reported.
    const auto problems = check("desert/1", R"({ "idea": "A test.", "environment": "Mars", "start": [0, 0], "finish": [9, 0], "pieces": [] })");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'environment'"), std::string::npos) << problems[0];
}

}  // namespace
