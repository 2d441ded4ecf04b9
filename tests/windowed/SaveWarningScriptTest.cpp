// The real game tells the player once when progress cannot be saved, and never otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/GameScript.h"

namespace {

// Both scripts are meant to end on a click that finds no button, so exit code 1 is the expected
// result.
TEST(SaveWarningScript, AProfileThatCannotBeSavedIsToldOnceWithTheReason) {
    struct Case {
        const char* what;
        bool unusable;  // the data folder is a file
        const char* script;
        int exitCode;
        const char* message;
    } cases[] = {
        {"the warning shows and OK closes it for good", true,
         "wait 0.5\nclick SaveWarningOk\nwait 0.5\nclick SaveWarningOk\n", 1,
         "script line 4: button 'SaveWarningOk' does not exist"},
        {"a profile that saves shows no warning", false, "wait 0.5\nclick SaveWarningOk\n", 1,
         "script line 2: button 'SaveWarningOk' does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the blocking file of the first cannot reach the second.
        TempDir dir;
        std::string options;
        if (c.unusable) {
            // The unnamed stream closes at the end of this statement, so the file is on disk
            // before the game starts.
            std::ofstream(dir / "not-a-folder") << "x";
            options = "--data-dir " + (dir / "not-a-folder").string();
        }
        const ScriptRun r = runGameScript(dir, c.script, false, options);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        if (c.unusable) {
            // Both streams are searched as one, so it does not matter which of them carries the
            // reason.
            EXPECT_NE((r.output + r.errors).find("Progress cannot be saved: the data folder"), std::string::npos)
                << r.output << r.errors;
        }
    }
}

}  // namespace
