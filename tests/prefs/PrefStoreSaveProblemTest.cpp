// A profile that cannot be saved says so, and a reward of several keys lands whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

std::vector<PrefEntry> reward(int cash, int xp, int unlock) {
    return {{"Cash", cash}, {"XP", xp}, {"Desert_Unlock", unlock}};
}

TEST(PrefStoreSaveProblem, SeveralKeysLandTogether) {
    Debug::setEcho(false);
    TempDir dir;
    {
        auto store = PrefStore::open(dir / "profile.db");
        EXPECT_EQ(store->saveProblem(), "");
        ASSERT_TRUE(store->setAll(reward(1000, 60, 1)));
        EXPECT_EQ(store->getInt("Cash"), 1000);
    }
    auto again = PrefStore::open(dir / "profile.db");
    EXPECT_EQ(again->getInt("Cash"), 1000);
    EXPECT_EQ(again->getInt("XP"), 60);
    EXPECT_EQ(again->getInt("Desert_Unlock"), 1);
}

// The disk refuses the bytes half way through the reward (a file size limit stands in for a full
// disk, in a child so the limit ends with it): nothing of it lands, and the store says why.
TEST(PrefStoreSaveProblem, ARewardTheDiskRefusesLandsNotAtAllAndIsSaid) {
    Debug::setEcho(false);
    TempDir dir;
    PrefStore::open(dir / "profile.db")->setAll(reward(500, 0, 0));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        auto store = PrefStore::open(dir / "profile.db");
        rlimit small{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        std::vector<PrefEntry> big = reward(1500, 60, 1);
        for (int i = 0; i < 200; ++i) big.push_back({"pad" + std::to_string(i), std::string(1024, 'x')});
        const bool saved = store->setAll(big);
        const bool said = !store->saveProblem().empty();
        const bool unchanged = store->getInt("Cash") == 500 && !store->hasKey("pad0");
        _exit(!saved && said && unchanged ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the refused write failed, was named, and left the copy as it was";
    auto after = PrefStore::open(dir / "profile.db");
    EXPECT_EQ(after->getInt("Cash"), 500) << "no part of the refused reward is in the file";
    EXPECT_EQ(after->getInt("XP"), 0);
    EXPECT_FALSE(after->hasKey("pad0"));
    EXPECT_EQ(after->saveProblem(), "") << "a file that takes writes again has no problem";
}

TEST(PrefStoreSaveProblem, AnUnusableFileFallsBackToMemoryAndSaysWhy) {
    Debug::setEcho(false);
    TempDir dir;
    std::filesystem::create_directories(dir / "profile.db" / "inside");
    auto store = PrefStore::open(dir / "profile.db");
    EXPECT_FALSE(store->isPersistent());
    EXPECT_NE(store->saveProblem().find("profile.db cannot be used"), std::string::npos) << store->saveProblem();
    EXPECT_FALSE(PrefStore::openInMemory()->saveProblem().size()) << "a store meant for memory has no problem";
}

}  // namespace
