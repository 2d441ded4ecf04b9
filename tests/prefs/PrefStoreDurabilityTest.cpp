// A writer killed with SIGKILL at an arbitrary moment: every write it had seen return survives,
// and the file it leaves passes SQLite's full integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/prefs/PrefsTestSupport.h"

namespace {

using engine::PrefStore;

constexpr int kChildOpenFailed = 3;
constexpr int kChildWriteFailed = 4;

// Runs in the forked child and never returns: counts "Counter" up from its stored value, with a
// text write of changing length between counts so the log grows and checkpoints run, and
// reports each count to the parent once setInt has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int ackFd) {
    const auto store = PrefStore::open(file);
    if (!store->isPersistent() || store->movedAside()) _exit(kChildOpenFailed);
    for (std::int32_t next = store->getInt("Counter") + 1;; ++next) {
        if (!store->setString("Note", std::string(100 + next % 900, 'n'))) _exit(kChildWriteFailed);
        if (!store->setInt("Counter", next)) _exit(kChildWriteFailed);
        if (write(ackFd, &next, sizeof next) != sizeof next) _exit(kChildWriteFailed);
    }
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
            answer = sqlite3_errmsg(db);
        } else if (sqlite3_step(stmt) == SQLITE_ROW) {
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

class PrefsDurabilityTest : public prefs_test::QuietLogTest {};

TEST_F(PrefsDurabilityTest, SigkillMidStreamKeepsTheLastAcknowledgedWrite) {
    prefs_test::TempDir dir;
    const auto file = dir / "profile.db";
    // Acknowledgements to wait for before each kill; the later rounds run past the log's first
    // automatic checkpoint (1000 pages), so some kills land around a checkpoint.
    const int killAfterAcks[] = {1, 23, 400, 1300};

    std::int32_t lastAck = 0;
    for (const int acksWanted : killAfterAcks) {
        SCOPED_TRACE("kill after " + std::to_string(acksWanted) + " acknowledged writes");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file, fds[1]);
        }
        close(fds[1]);

        int acks = 0;
        std::int32_t value = 0;
        while (acks < acksWanted && read(fds[0], &value, sizeof value) == sizeof value) {
            EXPECT_EQ(value, lastAck + 1) << "the writer did not continue from the stored count";
            lastAck = value;
            ++acks;
        }
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe were sent after their write returned: they count.
        ssize_t got;
        while ((got = read(fds[0], &value, sizeof value)) == sizeof value || (got < 0 && errno == EINTR))
            if (got == sizeof value) lastAck = value;
        close(fds[0]);

        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_EQ(acks, acksWanted);

        EXPECT_EQ(integrityCheck(file), "ok");
        const auto store = PrefStore::open(file);
        ASSERT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->movedAside().has_value()) << "a killed writer left a file judged damaged";
        const std::int32_t stored = store->getInt("Counter");
        // The kill may also land after a write returned but before its acknowledgement was sent.
        EXPECT_GE(stored, lastAck) << "an acknowledged write was lost";
        EXPECT_LE(stored, lastAck + 1);
        lastAck = stored;
    }
}

}  // namespace
