// Saving a file aside and renaming it: the old contents survive every failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/core/FileSave.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Files left in `dir` apart from `keep` (a half-written ".part" would show here).
int strayFiles(const fs::path& dir, const fs::path& keep) {
    int n = 0;
    // Entries are compared as whole paths, so `keep` must be built from the same `dir`. A
    // subfolder counts as one entry and is not entered.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path() != keep) ++n;
    return n;
}

TEST(CoreFileSave, WritesANewFileAndReplacesAnOldOneWhole) {
    TempDir dir;
    const fs::path file = dir / "ride.replay";
    std::string error;
    ASSERT_TRUE(engine::saveFileAtomically(file, "first\n", error)) << error;
    EXPECT_EQ(readFile(file), "first\n");
    ASSERT_TRUE(engine::saveFileAtomically(file, "second, longer\n", error)) << error;
    EXPECT_EQ(readFile(file), "second, longer\n");
    ASSERT_TRUE(engine::saveFileAtomically(file, "", error)) << error;
    EXPECT_EQ(readFile(file), "");
    EXPECT_EQ(strayFiles(dir.path(), file), 0) << "no part file is left beside a saved file";
}

struct Refusal {
    const char* name;
    // A plain function pointer, so the table's lambdas must not capture anything; what they need
    // comes in through `dir`.
    void (*prepare)(const fs::path& dir);  // makes the target unusable
    const char* target;                    // relative to the folder
};

// Each row gives a different reason why the target cannot be written. In the first, a folder with
// something in it stands where the file should go; in the last, "data" is saved as an ordinary
// file, so "data/consent" has a parent that cannot hold entries.
const Refusal kRefusals[] = {
    {"target is a folder", [](const fs::path& d) { fs::create_directories(d / "consent" / "inside"); }, "consent"},
    {"folder is missing", [](const fs::path&) {}, "no-such-folder/consent"},
    {"folder is a file", [](const fs::path& d) { std::string e; engine::saveFileAtomically(d / "data", "x", e); },
     "data/consent"},
};

TEST(CoreFileSave, AnUnusableTargetIsAnErrorNamingTheFile) {
    for (const Refusal& c : kRefusals) {
        // A new folder for each row keeps one row's leftovers from deciding the result of the
        // next.
        TempDir dir;
        c.prepare(dir.path());
        const fs::path file = dir / c.target;
        std::string error;
        EXPECT_FALSE(engine::saveFileAtomically(file, "granted\n", error)) << c.name;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
    }
}

// A file size limit makes the write fail the way a full disk does (the kernel refuses the bytes).
TEST(CoreFileSave, AFailedWriteKeepsTheOldContentsAndLeavesNoPartFile) {
    TempDir dir;
    const fs::path file = dir / "device-id";
    std::string error;
    ASSERT_TRUE(engine::saveFileAtomically(file, "old id\n", error)) << error;

    // The limit holds for the whole process, so the old one is kept and put back for the tests
    // that follow.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write crosses the limit. Ignored, it lets the
    // write return an error that the save can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered; the hard one stays, which is what allows the soft one to be
    // raised again afterwards. The 100000 bytes written next are far over 4096, while the old
    // contents are well under it.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. The checks wait until limit and handler are restored, so
    // gtest's own output is not written under the limit.
    const bool saved = engine::saveFileAtomically(file, std::string(100000, 'x'), error);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved) << "a write the disk refused must not count as saved";
    EXPECT_NE(error.find("device-id"), std::string::npos) << error;
    EXPECT_EQ(readFile(file), "old id\n");
    EXPECT_EQ(strayFiles(dir.path(), file), 0);
}

}  // namespace
