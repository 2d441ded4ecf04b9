// The real executable, run the way players and support run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunFlipside.h"
#include "tests/support/TempDir.h"

namespace {

FlipsideRun run(const std::string& args) { return runFlipside(args); }

TEST(AppCommandLine, VersionAndHelp) {
    const FlipsideRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(version.out.rfind("flipside ", 0), 0u) << version.out;
    const FlipsideRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"ride", "profile", "--screenshot", "--data-dir"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(run("--no-such-option").status, 2);
}

TEST(AppCommandLine, RidePrintsOneJsonLineAndCountsIntoTheProfile) {
    TempDir dir;
    // The throttle is held into the wall so that the ride ends in a crash. The single quotes keep
    // the two-word input as one argument.
    const FlipsideRun r = run("ride --level test/wall --input 'throttle 8' --data-dir " + dir.str());
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["outcome"], "crashed");
    EXPECT_NE(j["crashCause"].get<std::string>().find("wall"), std::string::npos);
    EXPECT_GT(j["seconds"].get<double>(), 0.5);
    EXPECT_GT(j["distance"].get<double>(), 10);
    // A second process reads the count, so the failure must have reached the files in the data
    // directory and not just the memory of the ride.
    const FlipsideRun failed = run("profile get Failed --data-dir " + dir.str());
    EXPECT_EQ(failed.status, 0);
    EXPECT_NE(failed.out.find('1'), std::string::npos) << "the crash was recorded as a failure: " << failed.out;
}

TEST(AppCommandLine, RideRefusesBadInput) {
    TempDir dir;
    // The exit status separates two kinds of refusal: 2 for a command line that cannot be
    // understood, such as an unknown action, a duration that is no number or an unknown option,
    // and 1 for a well-formed command whose level does not exist.
    struct Case {
        const char* args;
        int status;
    } cases[] = {
        {"ride --level test/flat --input 'fly 2'", 2},
        {"ride --level test/flat --input 'throttle soon'", 2},
        {"ride --level no/such/level --input 'throttle 1'", 1},
        {"ride --bogus", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(run(std::string(c.args) + " --data-dir " + dir.str()).status, c.status) << c.args;
}

TEST(AppCommandLine, ProfileCommandRoundTrip) {
    TempDir dir;
    EXPECT_EQ(run("profile set Cash 1500 --data-dir " + dir.str()).status, 0);
    const FlipsideRun cash = run("profile get Cash --data-dir " + dir.str());
    EXPECT_EQ(cash.status, 0);
    EXPECT_NE(cash.out.find("1500"), std::string::npos) << cash.out;
}

TEST(AppCommandLine, ScreenshotWithoutADisplaySaysSoAndFails) {
    TempDir dir;
    const std::string png = dir.str() + "/shot.png";
    // Both display variables are removed and SDL is held to its x11 driver, so it cannot fall back
    // to another one and succeed. popen reads only standard output, so 2>&1 is needed to see an
    // error message.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + std::string(FLIPSIDE_BINARY) +
                                " --screenshot " + png + " --frames 2 --data-dir " + dir.str() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // The output is read to its end before pclose, so the program cannot block on a full pipe
    // while it is being waited for.
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code. WEXITSTATUS means something only when
    // WIFEXITED holds, so this check has to stop the test first.
    ASSERT_TRUE(WIFEXITED(status)) << "no crash";
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("display"), std::string::npos) << out;
}

}  // namespace

namespace {

// Every option literal the command-line parsers compare against, read from their sources, so
// an option added there and forgotten in the help fails here.
TEST(AppCommandLine, HelpListsEveryOptionTheBinaryTakes) {
    namespace fs = std::filesystem;
    // The source tree is found as the parent of the assets directory, so this test needs the
    // sources in place when it runs.
    const fs::path root = fs::path(FLIPSIDE_ASSETS_DIR).parent_path();
    std::vector<fs::path> sources{root / "engine/prefs/PrefsCommand.cpp"};  // flipside profile
    for (const auto& entry : fs::directory_iterator(root / "app"))
        if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
    const FlipsideRun help = runFlipside("--help");
    ASSERT_EQ(help.status, 0);
    // Matches a quoted literal of one or two dashes, a lower-case letter and then letters or
    // dashes; the group leaves out the quotes. A literal with a digit or an equals sign in it is
    // not collected.
    const std::regex literal("\"(--?[a-z][a-z-]*)\"");
    std::set<std::string> options;
    for (const fs::path& source : sources) {
        ASSERT_TRUE(fs::is_regular_file(source)) << source;
        const std::string text = readFile(source);
        // The set keeps one copy of an option that several parsers compare against.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) options.insert((*it)[1]);
    }
    // Keeps the test from passing on nothing: if the pattern or the folder stopped matching, the
    // loop below would have no options to check.
    EXPECT_GE(options.size(), 20u) << "the parsers' options were found";
    // The options contain only letters and dashes, which stand for themselves in a pattern, so
    // they can be joined into one without escaping.
    for (const std::string& option : options) {
        // As a whole word: --frames must not pass for --frame-stats.
        const std::regex word("(^|[^a-z-])" + option + "([^a-z-]|$)");
        EXPECT_TRUE(std::regex_search(help.out, word)) << option << " is taken but not in --help";
    }
}

}  // namespace
