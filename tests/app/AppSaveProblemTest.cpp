// `flipside ride` says out loud when the ride's progress cannot be saved, and exits non-zero.
// Read-only folders and full disks are real mounts in a private mount namespace (unshare), so
// the checks hold for root too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/RunFlipside.h"
#include "tests/support/TempDir.h"

namespace {

bool canMountPrivately() { return runCommand("unshare -rm true 2>/dev/null").status == 0; }

// `prepare` runs in the namespace before the ride (it may mount over `dir`).
FlipsideRunWithErrors rideIn(const TempDir& dir, const std::string& prepare, const std::string& dataDir) {
    const std::string script = (dir / "ride.sh").string();
    std::ofstream(script) << "set -e\ncd " << dir.str() << "\n" << prepare << "\nexec " << FLIPSIDE_BINARY
                          << " ride --level desert/1 --input 'throttle 10' --data-dir " << dataDir << "\n";
    FlipsideRunWithErrors r;
    const std::string err = (dir / "err.txt").string();
    static_cast<CommandRun&>(r) = runCommand("unshare -rm sh " + script + " 2>" + err);
    r.err = readFile(err);
    return r;
}

TEST(AppSaveProblem, ARideThatCannotSaveExitsNonZeroWithTheReason) {
    if (!canMountPrivately()) GTEST_SKIP() << "no private mount namespace here (unshare -rm)";
    const std::string firstRide =
        std::string(FLIPSIDE_BINARY) + " ride --level desert/1 --input 'throttle 10' --data-dir data >/dev/null\n";
    struct Case {
        const char* what;
        std::string prepare;
        const char* dataDir;
        const char* reason;
    } cases[] = {
        {"the profile is a folder", "mkdir -p data/profile.db/inside", "data", "profile.db cannot be used"},
        {"the data folder is a file", "touch data", "data", "data folder data cannot be used"},
        {"a read-only data folder", "mkdir -p data\nmount --bind data data\nmount -o remount,bind,ro data", "data",
         "data/profile.db cannot be used"},
        {"a read-only profile", firstRide + "mount --bind data data\nmount -o remount,bind,ro data", "data",
         "can only be read"},
        {"a full disk", "mkdir -p data\nmount -t tmpfs -o size=256k tmpfs data\ndd if=/dev/zero of=data/fill bs=4k 2>/dev/null || true",
         "data", "progress cannot be saved"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const FlipsideRunWithErrors r = rideIn(dir, c.prepare, c.dataDir);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("progress cannot be saved"), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out.find("finished"), std::string::npos) << c.what << ": no result claims a saved ride";
    }
}

// A profile on a read-only disk is still the player's: it is read, not replaced by an empty one.
TEST(AppSaveProblem, AReadOnlyProfileIsStillRead) {
    if (!canMountPrivately()) GTEST_SKIP() << "no private mount namespace here (unshare -rm)";
    TempDir dir;
    ASSERT_EQ(runFlipside("ride --level desert/1 --input 'throttle 40' --data-dir " + (dir / "data").string()).status, 0);
    const std::string script = (dir / "read.sh").string();
    std::ofstream(script) << "set -e\ncd " << dir.str() << "\nmount --bind data data\nmount -o remount,bind,ro data\n"
                          << FLIPSIDE_BINARY << " profile get Cash --data-dir data\n";
    const CommandRun r = runCommand("unshare -rm sh " + script + " 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("1000"), std::string::npos) << "the ride's cash, read from the read-only profile: " << r.out;
}

}  // namespace
