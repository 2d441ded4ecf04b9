/*
 * Checks that broken level and bike files are refused with an error a person can act on, naming
 * the file, the line and the field. Each test gets a temporary assets folder, which an environment
 * variable makes the loaders use, and writes its own files there. The loaders are then called
 * through a helper that turns an AssetError into its text, so a test can search that text for the
 * expected words.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/readers/AssetFile.h"
#include "tests/support/TempDir.h"

using namespace scenes;

namespace {

// Points the loaders at a private assets folder for one test.
class SceneAssets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::setEcho(false);
        // The final 1 overwrites a value already set outside the test. TearDown removes the
        // variable, so later tests in the same process do not look in the deleted folder.
        setenv("FLIPSIDE_ASSETS", dir_.str().c_str(), 1);
        std::filesystem::create_directories(dir_ / "bikes");
        std::filesystem::create_directories(dir_ / "levels");
    }
    void TearDown() override { unsetenv("FLIPSIDE_ASSETS"); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a loader opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // Returns an empty string when nothing is thrown, so a load that wrongly succeeds fails the
    // caller's search for its expected text.
    std::string errorOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    TempDir dir_;
    engine::Engine engine_;
};

TEST_F(SceneAssets, MalformedFilesAreRefusedNamingFileLineAndField) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    } cases[] = {
        {"not JSON", "{\n  \"pieces\": [\n    { \"shape\": \"box\", }\n  ]\n}\n", "broken.json:3: not valid JSON"},
        {"missing field", "{\n  \"start\": [0, 0],\n  \"pieces\": [\n    { \"shape\": \"box\", \"size\": [1, 1] }\n  ]\n}\n",
         "broken.json:3: field 'pieces[0].center' is missing"},
        {"wrong type", "{\n  \"start\": [0, 0],\n  \"pieces\": [\n    { \"shape\": \"box\",\n \"center\": \"here\", \"size\": [1, 1] }\n  ]\n}\n",
         "broken.json:5: field 'pieces[0].center' must be a list of two numbers"},
        {"unknown shape", "{\n  \"start\": [0, 0],\n  \"pieces\": [ { \"shape\": \"blob\" } ]\n}\n",
         "field 'pieces[0].shape' must be box, container, ramp, plank, curve, bumps or seesaw"},
        {"unknown environment", "{\n  \"environment\": \"Moon\",\n  \"start\": [0, 0], \"pieces\": []\n}\n",
         "broken.json:2: field 'environment' must be Desert, Snow or Ship"},
    };
    for (const Case& c : cases) {
        write("levels/broken.json", c.text);
        const std::string error = errorOf([] { buildLevel("broken"); });
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_NE(errorOf([] { buildLevel("nowhere"); }).find("cannot be opened"), std::string::npos);
}

TEST_F(SceneAssets, ABrokenBikeFileIsRefusedWhenTheTemplateIsMade) {
    std::ifstream shipped(std::string(FLIPSIDE_ASSETS_DIR) + "/bikes/trial.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty text, so this stops the test before the edits
    // below.
    ASSERT_FALSE(text.empty());
    write("bikes/good.json", text);
    EXPECT_TRUE(bikeTemplate("good").valid());
    // Both strings are 11 characters long. The edit relies on the first mass of 7.0 in trial.json
    // being the body's; if that text is gone, find returns npos and replace throws out_of_range.
    const std::string noMass = std::string(text).replace(text.find("\"mass\": 7.0"), 11, "\"weight\": 7");
    write("bikes/bad.json", noMass);
    const std::string error = errorOf([] { bikeTemplate("bad"); });
    EXPECT_NE(error.find("bad.json:"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'body.mass' is missing"), std::string::npos) << error;
}

}  // namespace
