// The layer check: every include that goes up or sideways is named by file and line unless the
// allow-list lets that exact include through, and the allow-list may not say more than the code
// does. The tree of each case is the game's own shape in miniature.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"
#include "tools/layers/LayerRules.h"

namespace {

// engine at the bottom, menu and race above it, race below menu; app sees everything.
const char* const kFolders =
    "engine: engine\n"
    "race: race engine\n"
    "menu: menu race engine\n"
    "app: *\n";

// Each test gets its own tree in dir_, seeded by SetUp with sources that break no rule. A test
// adds files with write, and check then judges whatever stands in the tree at that moment, so a
// reported problem comes from what the test added or from the allow-list it passed.
class LayerRules : public ::testing::Test {
protected:
    // An ofstream does not create folders, so the parent path is made first. Opening truncates, so
    // writing the same file again replaces it, and the temporary stream closes at the end of its
    // statement, before a following check reads the file.
    void write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir_ / file).parent_path());
        std::ofstream(dir_ / file) << text;
    }
    // Both lists are parsed from memory, and the file names given here serve only as labels in
    // messages. allowListName repeats the name given to parseAllowList; the tests of stale entries
    // expect it at the head of their problems, as in "sideways.txt:1:".
    layers::Report check(const std::string& allowList = "") {
        std::istringstream folders(kFolders);
        std::istringstream allowed(allowList);
        layers::Rules rules;
        rules.folders = layers::parseFolders(folders, "rules.txt");
        rules.allowed = layers::parseAllowList(allowed, "sideways.txt");
        rules.allowListName = "sideways.txt";
        return layers::check(rules, dir_.path());
    }
    void SetUp() override {
        // The seed is four files with three includes between them: race to engine, menu to menu
        // and menu to race. Tests that count files, includes or problems rely on this, so a change
        // here moves their numbers.
        write("engine/core/Debug.h", "#pragma once\nvoid log(int);\n");
        write("race/GameController1.h", "#pragma once\n#include \"engine/core/Debug.h\"\n");
        write("menu/MainmenuController.h", "#pragma once\nstruct MainmenuController { static int Cash(); };\n");
        write("menu/Menu.cpp", "#include \"menu/MainmenuController.h\"\n#include \"race/GameController1.h\"\n");
    }
    TempDir dir_;
};

TEST_F(LayerRules, DownwardIncludesPass) {
    write("app/main.cpp", "#include \"menu/MainmenuController.h\"\n#include <vector>\n#include \"stb_image.h\"\n");
    const layers::Report r = check();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    // Four seeded files and app/main.cpp.
    EXPECT_EQ(r.files, 5);
    // Three seeded includes and one from main.cpp; <vector> and stb_image.h are left out of the
    // count.
    EXPECT_EQ(r.includes, 4) << "system and outside headers are not the layers' business";
}

TEST_F(LayerRules, AnUpwardCallFromTheEngineIsNamedByFileAndLine) {
    write("engine/core/Debug.cpp",
          "#include \"engine/core/Debug.h\"\n"
          "\n"
          "#include \"menu/MainmenuController.h\"\n"
          "void log(int) { MainmenuController::Cash(); }\n");
    const layers::Report r = check();
    ASSERT_EQ(r.problems.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // wording after the prefix stays free.
    EXPECT_EQ(r.problems[0].rfind("engine/core/Debug.cpp:3: includes menu/MainmenuController.h", 0), 0u)
        << r.problems[0];
    EXPECT_NE(r.problems[0].find("engine/ sees only engine/"), std::string::npos) << r.problems[0];
}

TEST_F(LayerRules, EachWayOfWritingAnIncludeIsCaught) {
    struct Case {
        const char* line;
        bool caught;
    } cases[] = {
        {"#include \"menu/MainmenuController.h\"", true},
        {"#include <menu/MainmenuController.h>", true},
        {"  #  include   \"menu/MainmenuController.h\"  // trailing", true},
        {"// #include \"menu/MainmenuController.h\"", false},
        {"#include \"race/GameController1.h\"", true},  // race is above the engine too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each round overwrites the same probe file, so one spelling is under test at a time and
        // the expected count is 1 or 0.
        write("engine/Probe.h", std::string(c.line) + "\n");
        EXPECT_EQ(check().problems.size(), c.caught ? 1u : 0u);
    }
}

TEST_F(LayerRules, TheAllowListLetsThroughExactlyTheIncludeItNames) {
    // The first include stays within race and needs no entry. The second goes up to menu, and
    // Other.cpp repeats it without being listed.
    write("race/Race.cpp", "#include \"race/GameController1.h\"\n#include \"menu/MainmenuController.h\"\n");
    write("race/Other.cpp", "#include \"menu/MainmenuController.h\"\n");
    // An entry holds the including file, the included header and a reason; a line without the
    // reason is refused by parseAllowList.
    const layers::Report r = check("race/Race.cpp menu/MainmenuController.h MainmenuController::Instance\n");
    ASSERT_EQ(r.problems.size(), 1u) << "the entry allows one file, not the folder";
    EXPECT_EQ(r.problems[0].rfind("race/Other.cpp:1: includes menu/MainmenuController.h", 0), 0u) << r.problems[0];
    EXPECT_EQ(r.allowedUsed, 1);
}

TEST_F(LayerRules, AnEntryTheCodeNoLongerNeedsFails) {
    // An entry goes stale in two ways: nothing in the tree makes that include (race/Gone.cpp does
    // not exist), or the folder rules already permit it, as menu may see race.
    struct Case {
        const char* entry;
        const char* says;
    } cases[] = {
        {"race/Gone.cpp menu/MainmenuController.h slot", "sideways.txt:1: race/Gone.cpp does not include menu/MainmenuController.h"},
        {"menu/Menu.cpp race/GameController1.h slot", "sideways.txt:1: menu/Menu.cpp may include race/GameController1.h anyway"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const layers::Report r = check(std::string(c.entry) + "\n");
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0].rfind(c.says, 0), 0u) << r.problems[0];
    }
}

TEST_F(LayerRules, MalformedListsAreRefusedWithTheirLine) {
    std::istringstream noReason("# comment\nrace/Race.cpp menu/MainmenuController.h\n");
    EXPECT_THROW(
        {
            try {
                layers::parseAllowList(noReason, "sideways.txt");
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()).rfind("sideways.txt:2:", 0), 0u) << e.what();
                // Rethrown so that EXPECT_THROW still sees the exception after its message has
                // been checked; swallowed here, it would count as not thrown.
                throw;
            }
        },
        std::runtime_error);
    std::istringstream noColon("engine engine\n");
    EXPECT_THROW(layers::parseFolders(noColon, "rules.txt"), std::runtime_error);
}

}  // namespace
