// Durability under SIGKILL: rides and profile writes are killed at random moments, and after each
// kill every file opens, no acknowledged write is lost and no reward is torn.
//
// CI runs a short form; FLIPSIDE_DURABILITY_ROUNDS=500 runs a long one (tests/README.md).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/prefs/PrefStore.h"
#include "records/ReplayFile.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

int rounds(int fallback) {
    const char* v = std::getenv("FLIPSIDE_DURABILITY_ROUNDS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

void killAfter(pid_t child, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

bool anyDamaged(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// `flipside ride` finishing Desert 1 and recording it, killed at a random moment: the profile
// opens whole, cash and experience grew together (1000 and 60 a finish), and the replay is
// either the old file or a whole new one.
TEST(Durability, RidesKilledAtRandomMomentsLeaveWholeFilesAndWholeRewards) {
    Debug::setEcho(false);
    TempDir dir;
    const fs::path data = dir / "data", replay = dir / "ride.replay";
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayUs(0, 700'000);
    for (int round = 0; round < rounds(12); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(FLIPSIDE_BINARY, FLIPSIDE_BINARY, "ride", "--level", "desert/1", "--input", "throttle 10", "--record",
                  replay.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        killAfter(child, std::chrono::microseconds(delayUs(random)));
        if (!fs::exists(data / "profile.db")) continue;  // killed before the profile was made
        {
            auto profile = PrefStore::open(data / "profile.db");
            ASSERT_TRUE(profile->isPersistent());
            EXPECT_FALSE(profile->movedAside()) << "the profile was whole";
            const int xp = profile->getInt("XP"), cash = profile->getInt("Cash");
            EXPECT_EQ(xp % 60, 0);
            EXPECT_EQ(cash, xp / 60 * 1000) << "every finish's cash landed with its experience";
        }
        EXPECT_FALSE(anyDamaged(data));
        if (fs::exists(replay)) {
            EXPECT_NO_THROW(records::loadReplay(replay.string())) << "a replay on disk is a whole one";
        }
    }
}

// A writer acknowledging each write on a pipe, killed at a random moment: the file keeps every
// acknowledged value, and a two-key write is never half there.
TEST(Durability, ProfileWritesKilledAtRandomMomentsKeepEveryAcknowledgedWrite) {
    Debug::setEcho(false);
    TempDir dir;
    const fs::path file = dir / "profile.db";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(1'000, 150'000);
    int lastAcknowledged = 0;
    for (int round = 0; round < rounds(12); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto store = PrefStore::open(file);
            for (int i = store->getInt("counter") + 1;; ++i) {
                if (!store->setInt("counter", i)) _exit(2);
                if (!store->setAll({{"cash", i * 1000}, {"xp", i * 60}})) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        std::thread reader([&] {
            int value = 0;
            while (read(fds[0], &value, sizeof value) == sizeof value) lastAcknowledged = value;
        });
        killAfter(child, std::chrono::microseconds(delayUs(random)));
        reader.join();
        close(fds[0]);
        auto store = PrefStore::open(file);
        EXPECT_FALSE(store->movedAside());
        const int counter = store->getInt("counter");
        EXPECT_GE(counter, lastAcknowledged) << "an acknowledged write was lost";
        const int cash = store->getInt("cash"), xp = store->getInt("xp");
        EXPECT_EQ(cash / 1000, xp / 60) << "the two-key write landed whole";
        EXPECT_GE(cash / 1000, lastAcknowledged);
    }
    EXPECT_GT(lastAcknowledged, 0) << "the writer got some writes in";
}

}  // namespace
