// Bad files: a damaged profile is moved aside (named in the log) and a fresh one started; a
// file that cannot be opened at all leaves the game on an in-memory profile. Never a crash.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;

// sqlite3_open creates the file when it is missing, so the damage cases can build a database from
// nothing. A failed ASSERT here only leaves this helper, so the calling test has to look for the
// failure itself.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    sqlite3_close(db);
}

// A real profile spread over many pages, with one page in the middle overwritten.
void corruptAPage(const fs::path& file) {
    {
        const auto store = PrefStore::open(file);
        // 400 values of 200 bytes make 80000 bytes of text, well over the 32768 bytes that the
        // size check below asks for.
        for (int i = 0; i < 400; ++i) store->setString("Key" + std::to_string(i), std::string(200, 'v'));
    }  // closing checkpoints everything into the main file
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 8u * 4096u);
    // Overwrites bytes 12288 to 16383 only. SQLite's header at the start of the file stays intact,
    // so the damage cannot be seen from the header alone.
    for (std::size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    writeFile(file, bytes);
}

// damage receives a path in an empty temporary folder and leaves the bad file there; movedAside is
// what the store must report after opening it.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool movedAside;
};

const DamageCase kDamageCases[] = {
    {"garbage bytes", [](const fs::path& f) { writeFile(f, std::string(3000, '\x5a') + "not a database"); }, true},
    {"garbage with its log files",
     [](const fs::path& f) {
         // A real database begins with "SQLite format 3", so this text goes wrong only at the
         // digit.
         writeFile(f, "SQLite format 2 but not really");
         // SQLite finds the log and its index by adding these suffixes to the whole file name, so
         // both count as belonging to profile.db.
         writeFile(fs::path(f.string() + "-wal"), "stale log");
         writeFile(fs::path(f.string() + "-shm"), "stale index");
     },
     true},
    {"another program's database", [](const fs::path& f) { runSql(f, "CREATE TABLE scores (x); INSERT INTO scores VALUES (1);"); }, true},
    {"profile of an unknown format version",
     [](const fs::path& f) {
         // Valid SQLite with the same application id as the next case. Here the version number is
         // the odd part; there the version is 1 and the columns differ.
         runSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                   "PRAGMA application_id = 1179404624; PRAGMA user_version = 99;");
     },
     true},
    {"profile with another table layout",
     [](const fs::path& f) {
         runSql(f, "CREATE TABLE prefs (name TEXT, data BLOB); PRAGMA application_id = 1179404624;"
                   "PRAGMA user_version = 1;");
     },
     true},
    {"corrupted page", corruptAPage, true},
    {"empty file (a valid empty database)", [](const fs::path& f) { writeFile(f, ""); }, false},
};

class PrefsRecoveryTest : public prefs_test::QuietLogTest {};

TEST_F(PrefsRecoveryTest, DamagedFileIsMovedAsideAndAFreshProfileStarts) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        // The case that expects no move also expects an empty log, so lines captured from an
        // earlier case would fail it.
        engine::Debug::clearCapture();
        TempDir dir;
        const fs::path file = dir / "profile.db";
        c.damage(file);
        // An ASSERT that fails inside a damage function does not stop this loop, and the checks
        // below would then run on a half-made file.
        if (testing::Test::HasFatalFailure()) return;
        // Both snapshots must be taken before open, which renames the bad file and starts a new
        // one under the same path.
        const std::string damagedBytes = readFile(file);
        const bool hadLog = fs::exists(file.string() + "-wal");
        const std::string logBytes = hadLog ? readFile(file.string() + "-wal") : "";

        auto store = PrefStore::open(file);
        ASSERT_TRUE(store->isPersistent()) << "the game fell back to memory instead of starting a fresh file";
        EXPECT_TRUE(store->keys().empty()) << "the fresh profile is not empty";
        // Fatal on a mismatch, because the branch below dereferences the optional.
        ASSERT_EQ(store->movedAside().has_value(), c.movedAside);
        if (c.movedAside) {
            const fs::path aside = *store->movedAside();
            EXPECT_EQ(aside.parent_path(), dir.path());
            EXPECT_TRUE(aside.filename().string().starts_with("profile.db.damaged-")) << aside;
            EXPECT_EQ(readFile(aside), damagedBytes) << "the damaged file was not kept as it was";
            // Opening a WAL file creates an empty log beside it; only a log with content matters.
            if (hadLog) {
                ASSERT_TRUE(fs::exists(aside.string() + "-wal")) << "its log file did not move with it";
                EXPECT_EQ(readFile(aside.string() + "-wal"), logBytes);
            } else if (fs::exists(aside.string() + "-wal")) {
                EXPECT_EQ(readFile(aside.string() + "-wal"), "");
            }
            // An open store may have an index file of its own here, so only the old content counts
            // as a failure.
            EXPECT_FALSE(fs::exists(file.string() + "-shm") && readFile(file.string() + "-shm") == "stale index")
                << "the old log index stayed beside the fresh file";
            EXPECT_TRUE(engine::Debug::capturedContains(aside.string())) << "no log line names the moved file";
        } else {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(engine::Debug::captured().empty()) << engine::Debug::captured().front();
        }

        // The fresh profile is a working one: it keeps a write across a reopen.
        ASSERT_TRUE(store->setInt("Cash", 500));
        // Closes the first store before the file is opened again. With the assignment alone, open
        // would run while the old store still held the file.
        store.reset();
        store = PrefStore::open(file);
        EXPECT_FALSE(store->movedAside().has_value());
        EXPECT_EQ(store->getInt("Cash"), 500);
    }
}

TEST_F(PrefsRecoveryTest, SecondDamageOnTheSameSecondGetsItsOwnName) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    writeFile(file, std::string(2000, 'x'));
    // The store is a temporary that is gone at the end of the statement, so the file is closed
    // before the next bad bytes are written over the fresh profile.
    const auto first = PrefStore::open(file)->movedAside();
    writeFile(file, std::string(2000, 'y'));
    const auto second = PrefStore::open(file)->movedAside();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The different fill letters show that the second move did not overwrite the first file.
    EXPECT_EQ(readFile(*first), std::string(2000, 'x'));
    EXPECT_EQ(readFile(*second), std::string(2000, 'y'));
}

struct UnusableCase {
    const char* name;
    // Sets up the obstacle inside the given folder before returning the path.
    std::function<fs::path(const TempDir&)> makePath;  // returns the profile path to open
};

const UnusableCase kUnusableCases[] = {
    {"folder is a regular file",
     [](const TempDir& d) {
         // A path cannot continue below a regular file, so neither the folder nor the profile can
         // be created.
         writeFile(d / "not-a-folder", "x");
         return d / "not-a-folder" / "profile.db";
     }},
    {"profile path is a folder",
     [](const TempDir& d) {
         fs::create_directory(d / "profile.db");
         // The entry inside keeps the folder from being empty, so a plain remove of the path would
         // fail.
         writeFile(d / "profile.db" / "keep", "x");
         return d / "profile.db";
     }},
};

TEST_F(PrefsRecoveryTest, UnopenableFileFallsBackToMemoryAndIsLeftAlone) {
    for (const UnusableCase& c : kUnusableCases) {
        SCOPED_TRACE(c.name);
        engine::Debug::clearCapture();
        TempDir dir;
        const fs::path file = c.makePath(dir);

        const auto store = PrefStore::open(file);
        EXPECT_FALSE(store->isPersistent());
        // Unlike a damaged file, an unopenable one must not be reported as moved.
        EXPECT_FALSE(store->movedAside().has_value());
        EXPECT_TRUE(engine::Debug::capturedContains("Cannot use profile file '" + file.string() + "'"));
        EXPECT_TRUE(engine::Debug::capturedContains("in memory"));
        // The session still plays: writes are visible to later reads.
        EXPECT_TRUE(store->setInt("Cash", 750));
        EXPECT_EQ(store->getInt("Cash"), 750);
        // Nothing was renamed or deleted.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

}  // namespace
