// The store answers reads from its own copy, yet sees what the profile tool writes into the
// same file while the game keeps it open, and never waits for the disk on the game's thread.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsCommand.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefStore;
using engine::PrefValue;
using prefs_test::TempDir;

PrefValue I(std::int32_t v) { return PrefValue(std::in_place_type<std::int32_t>, v); }
PrefValue F(float v) { return PrefValue(std::in_place_type<float>, v); }
PrefValue T(std::string v) { return PrefValue(std::in_place_type<std::string>, std::move(v)); }

// Runs `flipside profile ARGS --data-dir DIR` in this process, as the real tool would.
int profileTool(const TempDir& dir, std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back(dir.str());
    std::ostringstream out;
    std::ostringstream err;
    return engine::runPrefsCommand(args, out, err);
}

// Longer than the store's longest wait between two looks at the file.
void letTheCheckComeDue() { std::this_thread::sleep_for(PrefStore::kOutsideWriteCheck * 3); }

struct OutsideWrite {
    const char* name;
    std::vector<std::string> toolArgs;
    const char* key;
    PrefValue expected;
};

const OutsideWrite kOutsideWrites[] = {
    {"a changed int", {"set", "Cash", "9000"}, "Cash", I(9000)},
    {"a new key", {"set", "Desert_Unlock", "4"}, "Desert_Unlock", I(4)},
    {"a value of another type", {"set", "Name", "2.5", "--float"}, "Name", F(2.5f)},
    {"a text", {"set", "OpponentName", "Ace"}, "OpponentName", T("Ace")},
};

class PrefsOutsideWriteTest : public prefs_test::QuietLogTest {};

TEST_F(PrefsOutsideWriteTest, ToolWritesWhileTheGameRunsAreSeen) {
    TempDir dir;
    const auto store = PrefStore::open(dir / "profile.db");
    ASSERT_TRUE(store->isPersistent());
    ASSERT_TRUE(store->setInt("Cash", 500));
    ASSERT_TRUE(store->setString("Name", "mad max"));
    for (const OutsideWrite& write : kOutsideWrites) {
        SCOPED_TRACE(write.name);
        ASSERT_EQ(profileTool(dir, write.toolArgs), 0);
        letTheCheckComeDue();
        EXPECT_EQ(store->get(write.key), std::optional<PrefValue>(write.expected))
            << "the game still shows the value from before the profile tool's write";
        EXPECT_TRUE(store->hasKey(write.key));
    }
    // And the other way: the game's writes reach the file at once, for the tool to read.
    ASSERT_TRUE(store->setInt("Rank", 7));
    const auto other = PrefStore::open(dir / "profile.db");
    EXPECT_EQ(other->getInt("Rank"), 7);
    EXPECT_EQ(other->getFloat("Name"), 2.5f);
}

TEST_F(PrefsOutsideWriteTest, ListingFollowsTheFileAfterAnOutsideWrite) {
    TempDir dir;
    const auto store = PrefStore::open(dir / "profile.db");
    ASSERT_TRUE(store->setInt("B", 1));
    ASSERT_EQ(profileTool(dir, {"set", "A", "x"}), 0);
    ASSERT_EQ(profileTool(dir, {"set", "C", "3"}), 0);
    letTheCheckComeDue();
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"A", "B", "C"}));
}

// Counts the syncs SQLite asks of the disk, by thread, through a shim over the default VFS.
class SyncCounter {
public:
    SyncCounter() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "flipside-sync-counter";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &SyncCounter::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    int syncsOn(std::thread::id thread) {
        std::lock_guard lock(mutex_);
        return countOn(thread);
    }
    int syncsElsewhere(std::thread::id thread) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(syncThreads_.size()) - countOn(thread);
    }

private:
    struct File {
        sqlite3_file base;  // must come first: SQLite sees a File as an sqlite3_file
        sqlite3_io_methods methods;
        SyncCounter* counter;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    int countOn(std::thread::id thread) const {
        int n = 0;
        for (const std::thread::id id : syncThreads_) n += id == thread;
        return n;
    }
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<SyncCounter*>(vfs->pAppData);
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->counter = self;
        const int rc = self->base_->xOpen(self->base_, name, wrapped->real(), flags, outFlags);
        if (rc != SQLITE_OK || !wrapped->real()->pMethods) {
            file->pMethods = nullptr;
            return rc;
        }
        wrapped->methods = *wrapped->real()->pMethods;
        wrapped->methods.iVersion = std::min(wrapped->methods.iVersion, 3);
        wrapped->methods.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = reinterpret_cast<File*>(f)->real();
            return real->pMethods->xClose(real);
        };
        forward(wrapped->methods);
        file->pMethods = &wrapped->methods;
        return rc;
    }
    // Every method goes to the real file; xSync also records its thread.
    static void forward(sqlite3_io_methods& m) {
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xWrite(real(f), p, n, o);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
        m.xSync = [](sqlite3_file* f, int flags) {
            SyncCounter* counter = reinterpret_cast<File*>(f)->counter;
            {
                std::lock_guard lock(counter->mutex_);
                counter->syncThreads_.push_back(std::this_thread::get_id());
            }
            return real(f)->pMethods->xSync(real(f), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
        m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
        m.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        m.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
        };
        m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
        m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    std::mutex mutex_;
    std::vector<std::thread::id> syncThreads_;
};

TEST_F(PrefsOutsideWriteTest, WritesNeverWaitForTheDiskOnTheCallersThread) {
    TempDir dir;
    SyncCounter counter;
    const std::thread::id game = std::this_thread::get_id();
    const auto store = PrefStore::open(dir / "profile.db");
    ASSERT_TRUE(store->isPersistent());
    store->flush();
    const int syncsWhileOpening = counter.syncsOn(game);
    // Past the log size at which the worker copies the log back and starts it afresh, so the
    // writes after that restart are counted too.
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(store->setInt("FrontFlips", i));
        ASSERT_TRUE(store->setString("Note", std::string(100 + i % 900, 'n')));
    }
    store->flush();
    EXPECT_EQ(counter.syncsOn(game), syncsWhileOpening) << "a profile write waited for the disk in the game's frame";
    EXPECT_GT(counter.syncsElsewhere(game), 0) << "no worker synced the profile";
    EXPECT_EQ(store->getInt("FrontFlips"), 1499);
    const auto reopened = PrefStore::open(dir / "profile.db");
    EXPECT_EQ(reopened->getInt("FrontFlips"), 1499);
}

// A game writes now and then: between two writes the worker copies a long log back and starts
// it afresh, so the log stays a few megabytes, and the game's thread still never syncs.
TEST_F(PrefsOutsideWriteTest, TheWorkerStartsALongLogAfreshBetweenTheGamesWrites) {
    TempDir dir;
    SyncCounter counter;
    const std::thread::id game = std::this_thread::get_id();
    const auto store = PrefStore::open(dir / "profile.db");
    ASSERT_TRUE(store->isPersistent());
    store->flush();
    const int syncsWhileOpening = counter.syncsOn(game);
    // Each write replaces a 16 KB text: its overflow pages put at least four pages into the log.
    constexpr int kWrites = 600;
    const auto note = [](int i) { return std::string(16000, static_cast<char>('a' + i % 26)); };
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_TRUE(store->setString("Note", note(i)));
        store->flush();  // the worker is done with this write before the next one comes
    }
    EXPECT_EQ(counter.syncsOn(game), syncsWhileOpening) << "a profile write waited for the disk in the game's frame";
    // The worker starts the log afresh past 1000 pages, so the file never grows to hold them all.
    constexpr std::uintmax_t kFrameBytes = 4096 + 24;
    const std::uintmax_t logBytes = std::filesystem::file_size(dir / "profile.db-wal");
    EXPECT_LT(logBytes, 1100 * kFrameBytes) << "the log was never started afresh";
    EXPECT_GT(logBytes, 0u);
    const auto reopened = PrefStore::open(dir / "profile.db");
    EXPECT_EQ(reopened->getString("Note"), note(kWrites - 1));
}

}  // namespace
