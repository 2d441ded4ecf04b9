// Choosing and creating the data folder, and opening the profile in it.
#include <gtest/gtest.h>

#include "engine/prefs/DataDir.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirSources;

// Checks how the data folder is chosen from four possible sources, then how a profile is opened in
// the chosen folder. The choice is a table run through resolveDataDir, which gets its sources as
// plain values, so the rows don't depend on the machine's environment. The opening tests use real
// temporary folders.
struct DirCase {
    const char* name;
    DataDirSources sources;
    fs::path expected;
};

// Sources are listed by position, strongest first: option, environment variable, XDG data home,
// home. Each row blanks or spoils the stronger ones to let the next win.
const DirCase kDirCases[] = {
    {"option beats everything", {"/opt/run", "/env/dir", "/xdg", "/home/p"}, "/opt/run"},
    {"relative option is kept as given", {"saves", "/env/dir", "/xdg", "/home/p"}, "saves"},
    {"environment variable beats XDG", {"", "/env/dir", "/xdg", "/home/p"}, "/env/dir"},
    {"XDG data home gets our folder", {"", "", "/xdg", "/home/p"}, "/xdg/flipside"},
    {"relative XDG data home is ignored", {"", "", "xdg", "/home/p"}, "/home/p/.local/share/flipside"},
    {"home default", {"", "", "", "/home/p"}, "/home/p/.local/share/flipside"},
    {"nothing to go on", {"", "", "", ""}, ""},
};

TEST(PrefsDataDirTest, FolderFollowsThePriorityRule) {
    for (const DirCase& c : kDirCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::resolveDataDir(c.sources), c.expected);
    }
}

class PrefsDataDirOpenTest : public prefs_test::QuietLogTest {};

TEST_F(PrefsDataDirOpenTest, OptionFolderIsCreatedAndHoldsTheProfile) {
    prefs_test::TempDir dir;
    // Neither level exists yet, so opening has to create parents as well.
    const fs::path dataDir = dir / "nested" / "data";
    {
        const auto store = engine::openProfileStore(dataDir.string());
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(store->file(), dataDir / "profile.db");
        ASSERT_TRUE(store->setInt("Cash", 42));
    }
    EXPECT_TRUE(fs::is_directory(dataDir));
    // The block above has closed the first store, so this reads the value from disk.
    EXPECT_EQ(engine::PrefStore::open(dataDir / "profile.db")->getInt("Cash"), 42);
}

TEST_F(PrefsDataDirOpenTest, UnusableFolderGivesAnInMemoryProfile) {
    prefs_test::TempDir dir;
    prefs_test::writeFile(dir / "file", "x");
    // A regular file stands where a parent folder is needed, so creating this path must fail.
    const fs::path dataDir = dir / "file" / "data";

    const auto store = engine::openProfileStore(dataDir.string());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(engine::Debug::capturedContains("Cannot use the data folder '" + dataDir.string() + "'"));
    EXPECT_TRUE(store->setInt("Cash", 1));
    EXPECT_EQ(store->getInt("Cash"), 1);
}

}  // namespace
