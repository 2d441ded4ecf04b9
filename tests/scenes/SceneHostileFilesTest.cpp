// Hostile level, bike and replay files: each class of fault is refused with a message naming
// the file, the line and the field, and no file can make the game do unbounded work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/builders/LevelBuilder.h"
#include "records/ReplayFile.h"
#include "records/RideInputScript.h"
#include "tests/support/Files.h"
#include "tests/support/RunFlipside.h"
#include "tests/support/TempDir.h"

using namespace scenes;
using namespace records;

namespace {

namespace fs = std::filesystem;

// A level around one piece or volume: `piece` goes into "pieces", `volume` into "volumes".
std::string level(const std::string& piece, const std::string& volume = "", const std::string& top = "") {
    return "{\n"
           "  \"environment\": \"Desert\",\n"
           "  \"start\": [0, 0.05],\n"
           "  \"finish\": [60, 0],\n" +
           top +
           "  \"pieces\": [\n"
           "    { \"shape\": \"box\", \"center\": [30, -0.5], \"size\": [80, 1], \"tag\": \"Ground\" }" +
           (piece.empty() ? "" : ",\n    " + piece) +
           "\n  ],\n"
           "  \"volumes\": [" +
           volume + "]\n}\n";
}

std::string repeated(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out;
}

class SceneHostileFiles : public ::testing::Test {
protected:
    // The copy comes before setenv, so assetsDir() is asked for its folder while the variable does
    // not yet point at the copy.
    void SetUp() override {
        engine::Debug::setEcho(false);
        // The game's own assets, with the hostile files added beside them.
        fs::copy(assetsDir(), dir_.path(), fs::copy_options::recursive);
        setenv("FLIPSIDE_ASSETS", dir_.str().c_str(), 1);
    }
    // Cleared so that the next SetUp does not take this test's temporary folder as the source of
    // its copy.
    void TearDown() override { unsetenv("FLIPSIDE_ASSETS"); }

    // The refusal of building `text` as a level, or "" when it builds.
    std::string refusalOf(const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before buildLevel reads it. Each call overwrites the same file.
        std::ofstream(dir_ / "levels" / "test" / "hostile.json", std::ios::trunc) << text;
        // Each text is built under an engine of its own, which ends with the call.
        engine::Engine engine;
        // Just AssetError counts as a refusal; another kind of exception escapes and fails the
        // test.
        try {
            buildLevel("test/hostile");
        } catch (const AssetError& e) {
            return e.what();
        }
        // An accepted level gives "", in which no expected message can be found, so a hostile text
        // that builds fails its check.
        return "";
    }
    TempDir dir_;
    engine::Prefs::Scope profile_{engine::PrefStore::openInMemory()};
};

TEST_F(SceneHostileFiles, HostileLevelsAreRefusedNamingFileLineAndField) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // after "hostile.json:"
    };
    // Exactly the size limit in spaces; the two braces put around it below make the file two bytes
    // too large.
    const std::string big(kMaxAssetFileBytes, ' ');
    // 1e400 is beyond a double, so the JSON itself fails, while 1e308 fits a double but is
    // infinite as a float and must be caught by the field's own check. The list cases sit one past
    // the limit: 5001 points of 5000, and 500 boxes plus the ground make 501 pieces of 500. Of six
    // bumps pieces, pieces[1] to pieces[4] still fit and pieces[5] takes the running total past
    // 20000. The box at [0, 1] of size [4, 4] spans y from -1 to 3, so it holds the start at [0,
    // 0.05].
    const Case cases[] = {
        {"a number too big for a double", level("", "", "  \"depth\": 1e400,\n"), "5: not valid JSON"},
        {"an infinity once made a float", level("", "", "  \"depth\": 1e308,\n"), "5: field 'depth' must be positive"},
        {"no depth", level("", "", "  \"depth\": 0,\n"), "5: field 'depth' must be positive"},
        {"a start past the world's edge", "{ \"start\": [1e300, 0], \"pieces\": [] }", "1: field 'start' must be a number between"},
        {"an int overflow in bumps", level(R"({ "shape": "bumps", "from": [70, 0], "length": 10, "height": 1, "count": 3e8 })"),
         "7: field 'pieces[1].count' must be a whole number between 1 and 500"},
        {"a fractional count", level(R"({ "shape": "bumps", "from": [70, 0], "length": 10, "height": 1, "count": 2.5 })"),
         "7: field 'pieces[1].count' must be a whole number"},
        {"a curve of too many points",
         level(R"({ "shape": "curve", "points": [)" + repeated("[1, 1]", 5001) + "] }"),
         "7: field 'pieces[1].points' has 5001 entries; at most 5000"},
        {"too many surface points in all",
         level(repeated(R"({ "shape": "bumps", "from": [70, 0], "length": 10, "height": 1, "count": 500 })", 6)),
         "7: field 'pieces[5].count' takes the level past 20000 surface points"},
        {"too many pieces", level(repeated(R"({ "shape": "box", "center": [5, 5], "size": [1, 1] })", 500)),
         "5: field 'pieces' has 501 entries; at most 500"},
        {"nesting without end", std::string(40, '[') + std::string(40, ']'), "1: lists and objects nest deeper than 32"},
        {"a file too large", "{" + big + "}", " larger than 1024 KB"},
        {"a curve's base above it", level(R"({ "shape": "curve", "points": [[70, 0], [80, 1]], "base": 0.5 })"),
         "7: field 'pieces[1].base' must lie below the curve's lowest point"},
        {"the start inside a piece", level(R"({ "shape": "box", "center": [0, 1], "size": [4, 4] })"),
         "3: field 'start' puts the bike inside pieces[1]"},
        {"the start inside a curve's solid", level(R"({ "shape": "curve", "points": [[-5, 1], [5, 1]] })"),
         "3: field 'start' puts the bike inside pieces[1]"},
        {"a negative drag", level("", R"({ "type": "ControlBike", "center": [5, 1], "size": [2, 2], "drag": -1 })"),
         "8: field 'volumes[0].drag' must be a number between 0 and 1000"},
        {"a prop of no mass", level("", R"({ "type": "Prop", "center": [5, 1], "size": [1, 1], "rigidbody": { "mass": 0 } })"),
         "8: field 'volumes[0].rigidbody.mass' must be positive"},
        {"a rigidbody that is not one", level("", R"({ "type": "Prop", "center": [5, 1], "size": [1, 1], "rigidbody": true })"),
         "8: field 'volumes[0].rigidbody' must be an object"},
        {"gravity as text",
         level("", R"({ "type": "Prop", "center": [5, 1], "size": [1, 1], "rigidbody": { "useGravity": "yes" } })"),
         "8: field 'volumes[0].rigidbody.useGravity' must be true or false"},
        {"playing as a number",
         level("", R"({ "type": "Prop", "center": [5, 1], "size": [1, 1], "animation": { "keys": [{ "time": 0, "offset": [0, 0] }], "playing": 1 } })"),
         "8: field 'volumes[0].animation.playing' must be true or false"},
        {"an effect that is not an object", level("", R"({ "type": "EffectManager", "center": [5, 1], "effects": ["sparkle"] })"),
         "8: field 'volumes[0].effects[0]' must be an object"},
        {"a spin of 1e308", level("", R"({ "type": "Rotate", "center": [5, 1], "size": [1, 1], "speed": 1e308 })"),
         "8: field 'volumes[0].speed' must be a number between"},
        {"a piece that is not an object", level("7"), "5: field 'pieces[1]' must be an object"},
    };
    for (const Case& c : cases) {
        const std::string error = refusalOf(c.text);
        // The expected text follows the file name's colon directly, so the line number is checked
        // exactly: "hostile.json:5:" does not match "hostile.json:15:". The message for a file too
        // large has no line, which is why its text starts with a space.
        EXPECT_NE(error.find(std::string("hostile.json:") + c.expected), std::string::npos)
            << c.what << "\n  got: " << error;
    }
}

// Where each number of a JSON text starts (outside strings).
std::vector<std::pair<std::size_t, std::size_t>> numbersIn(const std::string& text) {
    // Pairs of byte offset and length: "[60, 0]" gives (1, 2) and (5, 1).
    std::vector<std::pair<std::size_t, std::size_t>> out;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
            // Takes the sign, fraction and exponent as one number. The search expects some other
            // character after the number, which holds for files whose outermost value is an object
            // or a list.
            const std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
            out.emplace_back(i, end - i);
            // The loop's own ++i then moves on to the first character after the number.
            i = end - 1;
        }
    }
    return out;
}

// Every number of every shipped level, set in turn to 1e308 (an infinity once cast to a float)
// and to -1e308: the level is refused, whichever field it is.
TEST_F(SceneHostileFiles, EveryNumberOfEveryShippedLevelTooLargeIsRefused) {
    int positions = 0;
    // Walks the shipped folder rather than the copy, because refusalOf keeps rewriting
    // hostile.json inside the copy's levels folder.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(FLIPSIDE_ASSETS_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = readFile(entry.path());
        // The unchanged text must build first, or a refusal further down would not show that the
        // huge number caused it.
        ASSERT_EQ(refusalOf(text), "") << entry.path() << " as shipped builds";
        for (const auto& [at, length] : numbersIn(text)) {
            // Both signs are tried because a field checked just for being positive would refuse
            // -1e308 and still let 1e308 through.
            for (const char* huge : {"1e308", "-1e308"}) {
                // A fresh copy each time keeps one hostile number per text, and keeps the offsets
                // right, since they were measured in the unchanged text.
                std::string hostile = text;
                hostile.replace(at, length, huge);
                const std::string error = refusalOf(hostile);
                EXPECT_NE(error.find("hostile.json:"), std::string::npos)
                    << entry.path() << " with " << huge << " in place of '" << text.substr(at, length) << "' at byte " << at;
            }
            ++positions;
        }
    }
    // Guards against a walk that finds no files or no numbers, which would pass without checking
    // anything.
    EXPECT_GT(positions, 300) << "the shipped levels hold a few hundred numbers";
}

// The same for the bike file: every number of the trial bike too large, and a part of no mass.
TEST_F(SceneHostileFiles, EveryNumberOfTheTrialBikeTooLargeIsRefused) {
    const std::string text = readFile(fs::path(FLIPSIDE_ASSETS_DIR) / "bikes" / "trial.json");
    int n = 0;
    // Writes the text as a new bike file, hostile0, hostile1 and so on, and gives the refusal, or
    // "" when the bike is accepted.
    auto refusal = [&](const std::string& hostile) {
        const std::string name = "hostile" + std::to_string(n++);  // bike files are checked once per name
        std::ofstream(dir_ / "bikes" / (name + ".json")) << hostile;
        try {
            bikeTemplate(name);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // This also uses up the name hostile0, so the first changed text is hostile1.
    ASSERT_EQ(refusal(text), "") << "the trial bike as shipped builds";
    for (const auto& [at, length] : numbersIn(text)) {
        std::string hostile = text;
        hostile.replace(at, length, "1e308");
        // The file name differs with each call, so the check looks for the common ending,
        // ".json:", that comes before the line number.
        EXPECT_NE(refusal(hostile).find(".json:"), std::string::npos)
            << "1e308 in place of '" << text.substr(at, length) << "' at byte " << at;
    }
    std::string massless = text;
    // The quotes are part of the search, so a longer key that merely contains the word does not
    // match.
    const std::size_t mass = massless.find("\"mass\"");
    ASSERT_NE(mass, std::string::npos);
    const std::size_t value = massless.find_first_of("-0123456789", mass);
    // Replaces from the first digit or sign up to the next comma, brace or line end: "mass": 12.5,
    // becomes "mass": 0, and the rest of the file stays as it was.
    massless.replace(value, massless.find_first_of(",}\n", value) - value, "0");
    // The opening quote of the field is left out of the search, since the key may be nested and
    // its path would then come before "mass".
    EXPECT_NE(refusal(massless).find("mass' must be positive"), std::string::npos);
}

TEST_F(SceneHostileFiles, HostileReplaysAreRefusedNamingTheLine) {
    const std::string head = "flipside-replay 1\nlevel desert/1\n";
    std::string bomb = head;
    for (int i = 0; i < 300; ++i) bomb += "9999999 none\n";
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // No step line is given in the ride that is just too long, and 30001 steps being refused where
    // 30000 pass puts the default step at 600 / 30000 = 0.02 s. A step of 1e39 is infinite as a
    // float and gets a different message from 100, which is merely out of range. The level outside
    // its folder brings its own header, because a second level line would be refused for that
    // reason instead.
    const Case cases[] = {
        {"300 lines of ten million steps", bomb, "r.replay:3: the ride runs past 600 seconds"},
        {"a ride just too long", head + "30001 throttle\n", "r.replay:3: the ride runs past 600 seconds"},
        {"a step of 100 s", head + "step 100\n", "r.replay:3: step must lie between 0.005 and 0.05"},
        {"a step of 1e-30 s", head + "step 1e-30\n", "r.replay:3: step must lie between 0.005 and 0.05"},
        {"a step of infinity", head + "step 1e39\n", "r.replay:3: step must be positive"},
        {"a second level line", head + "level snow/1\n", "r.replay:3: a second level line"},
        {"a second step line", head + "step 0.02\nstep 0.01\n", "r.replay:4: a second step line"},
        {"a bike outside its folder", head + "bike ../../../../tmp/x\n", "r.replay:3: bike '../../../../tmp/x' is not a bike"},
        {"a bike in a folder", head + "bike garage/catalogue\n", "r.replay:3: bike 'garage/catalogue' is not a bike"},
        {"a level outside its folder", "flipside-replay 1\nlevel ../../etc/passwd\n", "r.replay:2: level '../../etc/passwd'"},
        {"a file too large", head + std::string(kMaxReplayBytes, '#'), "r.replay: larger than 1024 KB"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            parseReplay("r.replay", c.text);
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
        // A replay that parses leaves the error empty, so the search fails and the case is
        // reported.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << "\n  got: " << error;
    }
    // The longest ride allowed still reads, and feeding it holds no step list in memory.
    const Replay longest = parseReplay("r.replay", head + "15000 throttle\n15000 none\n");
    // 15000 + 15000 steps is exactly the limit, so the limit itself is allowed.
    EXPECT_EQ(longest.stepCount(), 30000);
}

TEST_F(SceneHostileFiles, RideInputLongerThanTheLongestRideIsRefused) {
    // The third script has no single part that is too long; the sum, 300 + 300 + 1 = 601 seconds,
    // is what passes the limit.
    for (const char* script : {"throttle 1e30", "throttle 601", "throttle 300; none 300; back 1"}) {
        EXPECT_THROW(parseInputScript(script), std::invalid_argument) << script;
    }
    // Exactly 600 seconds is accepted and stays as two parts, one for each command.
    EXPECT_EQ(parseInputScript("throttle 300; none 300").size(), 2u);
}

// The command line refuses the same faults with the reason and a failing exit code, never an
// abort (a crash shows as status -1), and loads no file from outside the game's folders.
TEST_F(SceneHostileFiles, TheRideCommandRefusesHostileFilesWithTheReason) {
    // Written into the copied assets, which the command finds through FLIPSIDE_ASSETS, since a
    // child process inherits the environment.
    std::ofstream(dir_ / "levels" / "test" / "huge.json") << level("", "", "  \"depth\": 1e400,\n");
    fs::create_directories(dir_ / "escape");
    // A sound bike file really exists at the place the name ../escape/x leads to. The refusal must
    // therefore come from the check on the name and not from a file that cannot be found.
    fs::copy_file(assetsDir() + "/bikes/trial.json", dir_ / "escape" / "x.json");
    const std::string replay = (dir_ / "bomb.replay").string();
    std::ofstream(replay) << "flipside-replay 1\nlevel test/flat\nbike ../escape/x\n100 throttle\n";
    struct Case {
        std::string args;
        int status;
        const char* expected;
    };
    // Faults in the level or bike asset exit with 1, faults in the input script or the replay with
    // 2. The single quotes keep an input with a space as one argument.
    const Case cases[] = {
        {"--level test/huge --input 'throttle 1'", 1, "huge.json:5: not valid JSON"},
        {"--level test/flat --input 'throttle 1e30'", 2, "the input runs past 600 seconds"},
        {"--level test/flat --bike ../escape/x --input 'throttle 1'", 1, "bike name '../escape/x' is not a bike"},
        {"--replay " + replay, 2, "bomb.replay:3: bike '../escape/x' is not a bike"},
    };
    for (const Case& c : cases) {
        // The data folder lies inside the temporary one, so the runs leave a player's own data
        // alone.
        const FlipsideRunWithErrors r = runFlipsideWithErrors("ride " + c.args + " --data-dir " + (dir_ / "data").string());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << "\n  got: " << r.err;
        EXPECT_EQ(r.out, "") << c.args << ": no result is printed for a refused ride";
    }
}

}  // namespace
