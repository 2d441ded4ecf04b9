// Restamping the shipped replays on a copy of the assets: a replay whose controls still finish
// comes back byte for byte, with its level version and state checks made right again where they
// were stale; one whose controls no longer finish is searched for again and then finishes (on
// the short finish test track, so the search is quick).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "tests/support/TempDir.h"
#include "tools/ReplayRestamp.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes untranslated for the exact comparison below. A file that cannot be
// opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test works on its own full copy of the assets, so restamping can overwrite replays there
// while the shipped ones stay as the reference to compare with.
class ReplayRestamp : public ::testing::Test {
protected:
    ReplayRestamp() {
        engine::Debug::setEcho(false);
        // The temporary folder already exists, so the recursive copy puts the contents of the
        // assets folder straight into it, with replays/ directly below.
        fs::copy(FLIPSIDE_ASSETS_DIR, assets_.path(), fs::copy_options::recursive);
        setenv("FLIPSIDE_ASSETS", assets_.str().c_str(), 1);
    }
    // The body runs before assets_ is destroyed, so the variable is cleared while its folder still
    // exists.
    ~ReplayRestamp() override { unsetenv("FLIPSIDE_ASSETS"); }

    // The path inside the copy, which restamping writes; shipped() reads the same replay from the
    // original assets.
    fs::path replay(const std::string& level) const { return assets_ / ("replays/" + level + ".replay"); }
    std::string shipped(const std::string& level) const { return readFile(fs::path(FLIPSIDE_ASSETS_DIR) / ("replays/" + level + ".replay")); }

    TempDir assets_;
};

TEST_F(ReplayRestamp, EveryShippedReplayIsListedInPlayOrder) {
    const auto levels = tools::shippedReplayLevels();
    // Stops the test on a short list, so the index 10 used below is always in range.
    ASSERT_GE(levels.size(), 47u) << "30 environment levels and 17 versus races";
    EXPECT_EQ(levels.front(), "desert/1");
    // Index 10 is the eleventh entry: ten levels come before the first snow one.
    EXPECT_EQ(levels[10], "snow/1");
    EXPECT_EQ(levels.back(), "versus/17");
    for (const std::string& level : levels) EXPECT_TRUE(fs::exists(replay(level))) << level;
}

TEST_F(ReplayRestamp, ControlsThatStillFinishAreKeptAndStaleStampsAreRewritten) {
    struct Case {
        const char* level;
        bool staleStamps;  // the version and a check of another ride
    } cases[] = {{"desert/1", false}, {"ship/4", true}, {"versus/3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::string text = shipped(c.level);
        if (c.staleStamps) {
            // "version " is 8 characters long, so the offset lands on the first character of the
            // value. The 16 characters there are replaced by 16 others, which keeps the rest of
            // the text in place.
            const std::size_t version = text.find("version ") + 8;
            text.replace(version, 16, "0123456789abcdef");
            // The same for the check marked 100, whose prefix is 10 characters long.
            const std::size_t check = text.find("check 100 ") + 10;
            text.replace(check, 16, "fedcba9876543210");
            // Only the copy is spoiled. The temporary stream closes at the end of the statement,
            // so restampReplay reads the complete file.
            std::ofstream(replay(c.level), std::ios::binary) << text;
        }
        std::ostringstream log;
        const tools::RestampResult r = tools::restampReplay(c.level, {}, log);
        EXPECT_EQ(r.before, "finished");
        // The action is "restamped", and the file counts as written, even for desert/1, whose
        // stamps were not stale.
        EXPECT_EQ(r.action, "restamped");
        EXPECT_TRUE(r.written);
        EXPECT_GT(r.seconds, 10);
        // For the spoiled replays this also proves that both false values were replaced by exactly
        // the shipped ones.
        EXPECT_EQ(readFile(replay(c.level)), shipped(c.level)) << "the same controls, stamped as when they were recorded";
        EXPECT_EQ(log.str(), "") << "no search";
    }
}

TEST_F(ReplayRestamp, ControlsThatNoLongerFinishAreSearchedForAgain) {
    // A replay on the short finish test track whose rider never opens the throttle.
    records::Replay standing;
    standing.level = "test/finish";
    // A hundred steps of default controls.
    for (int i = 0; i < 100; ++i) standing.append({});
    // The copy may have no folder for test replays; create_directories does nothing when it is
    // already there.
    fs::create_directories(replay("test/finish").parent_path());
    records::saveReplay(replay("test/finish").string(), standing);

    tools::SearchSettings quick;
    quick.beam = 4;
    quick.maxSeconds = 20;
    std::ostringstream log;
    const tools::RestampResult r = tools::restampReplay("test/finish", quick, log);
    EXPECT_EQ(r.before, "timeout");
    EXPECT_EQ(r.action, "searched") << r.why;
    // The replay is loaded from disk next, which makes sense only if it was written.
    ASSERT_TRUE(r.written);
    EXPECT_NE(log.str().find("searching"), std::string::npos);

    // Read back from the file, so the ride below tests what was saved and not a result held in
    // memory.
    const records::Replay found = records::loadReplay(replay("test/finish").string());
    EXPECT_EQ(found.bike, standing.bike) << "searched on the bike it was ridden on";
    // The in-memory profile is in place before the engine is built and, by reverse destruction,
    // outlives it.
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    harness::RideOptions again;
    again.replay = found;
    const harness::RideReport ride = harness::runRide(again);
    EXPECT_EQ(ride.outcome, "finished");
    // -1 means that no step of the ride departed from the checks saved in the replay.
    EXPECT_EQ(ride.divergedAtStep, -1) << "stamped by its own ride";
    EXPECT_NEAR(ride.seconds, r.seconds, 1e-4);

    const std::string table = tools::restampTable({r});
    EXPECT_NE(table.find("test/finish"), std::string::npos) << table;
    EXPECT_NE(table.find("searched"), std::string::npos) << table;
    // Checked before the search in the table, because find with an empty string succeeds at once
    // and would prove nothing.
    EXPECT_FALSE(r.variants.empty()) << "the found ride's shifted variants were ridden";
    EXPECT_NE(table.find(r.variants), std::string::npos) << table;
    EXPECT_NE(table.find("1 replays: 0 restamped, 1 searched again, 0 failed"), std::string::npos) << table;
}

}  // namespace
