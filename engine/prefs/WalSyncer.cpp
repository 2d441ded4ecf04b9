#include "engine/prefs/WalSyncer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

// Frames (one page each, 4 KiB) the log may hold before the worker copies it back into the
// database and starts it afresh: a few megabytes, so a long session keeps a small log without
// a checkpoint after every write.
constexpr int kRestartLogFrames = 1000;
// How long the worker's own statements wait for the store's connection to finish a write.
constexpr int kBusyTimeoutMs = 2000;

int openForSync(const std::filesystem::path& path, int flags) { return ::open(path.c_str(), flags | O_CLOEXEC); }

}  // namespace

WalSyncer::WalSyncer(std::filesystem::path database) : database_(std::move(database)) {
    log_ = database_;
    log_ += "-wal";
    worker_ = std::thread([this] { run(); });
}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void WalSyncer::written(int logFrames) {
    {
        std::lock_guard lock(mutex_);
        ++writes_;
        logFrames_ = logFrames;
    }
    wake_.notify_one();
}

void WalSyncer::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t wanted = writes_;
    synced_.wait(lock, [&] { return syncedUpTo_ >= wanted || workerDone_; });
}

std::string WalSyncer::takeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, {});
}

void WalSyncer::fail(const std::string& what) {
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = what;
}

void WalSyncer::run() {
    if (sqlite3_open_v2(database_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(database_.c_str(), &holder_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_busy_timeout(holder_, kBusyTimeoutMs);
        sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        // SQLite's automatic checkpoint after the worker's own header write would copy the
        // log without the holder's read, leaving it for the game's next write to restart.
        sqlite3_wal_autocheckpoint(db_, 0);
        primeLog();
    } else {
        sqlite3* failed = holder_ ? holder_ : db_;
        fail(std::string("the sync worker cannot open the profile: ") +
             (failed ? sqlite3_errmsg(failed) : "out of memory"));
        sqlite3_close(holder_);
        sqlite3_close(db_);
        db_ = holder_ = nullptr;
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || writes_ > syncedUpTo_; });
        if (writes_ == syncedUpTo_ && stop_) break;
        const std::uint64_t upTo = writes_;
        const int frames = logFrames_;
        lock.unlock();
        syncLog();
        if (frames > kRestartLogFrames) restartLog();
        lock.lock();
        syncedUpTo_ = upTo;
        synced_.notify_all();
    }
    workerDone_ = true;
    synced_.notify_all();
    lock.unlock();
    if (logFd_ >= 0) ::close(logFd_);
    sqlite3_close_v2(holder_);
    sqlite3_close_v2(db_);
}

void WalSyncer::syncLog() {
    if (logFd_ < 0) logFd_ = openForSync(log_, O_RDONLY);
    if (logFd_ < 0) return fail("cannot open '" + log_.string() + "' to sync it: " + std::strerror(errno));
    if (::fdatasync(logFd_) != 0) return fail("syncing '" + log_.string() + "' failed: " + std::strerror(errno));
    if (folderSynced_) return;
    // The log file may be new: its name must reach the disk too.
    const int folder = openForSync(database_.parent_path().empty() ? "." : database_.parent_path(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        folderSynced_ = ::fsync(folder) == 0;
        ::close(folder);
    }
}

void WalSyncer::primeLog() {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(log_, ec);
    if (ec || bytes == 0) writeHeader();
}

// A write into an empty (or fully copied) log first syncs the log's header. Writing the format
// version back unchanged does that here, on the worker, instead of in the game's next write.
void WalSyncer::writeHeader() {
    if (db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) rewriteVersion();
}

// Inside a write transaction of db_: writes the format version back unchanged and commits.
void WalSyncer::rewriteVersion() {
    sqlite3_stmt* read = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
        version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    const std::string write = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(db_, write.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Copies the log into the database (syncing both) and, once every frame is in, starts the log
// afresh with a header write of its own. Another connection's write that came between the copy
// and that header write would find the log fully copied and restart it itself, syncing the new
// header on the game's thread. The holder's read, begun while the log still had frames to copy,
// stops that: a write restarts the log only when no connection reads from it. The worker takes
// the write lock before the holder lets go, so the next write into the log is its own.
void WalSyncer::restartLog() {
    if (!db_ || !holdLog()) return;
    int logged = 0;
    int copied = 0;
    const bool allCopied = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
                           logged > 0 && logged == copied;
    if (!allCopied || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return releaseLog();
    releaseLog();
    rewriteVersion();
}

// Begins a read on the holder's connection; SQLite's read lock lasts until releaseLog().
bool WalSyncer::holdLog() {
    if (sqlite3_exec(holder_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* read = nullptr;
    int rc = sqlite3_prepare_v2(holder_, "SELECT 1 FROM prefs LIMIT 1", -1, &read, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(read);
    const bool reading = rc == SQLITE_ROW || rc == SQLITE_DONE;
    sqlite3_finalize(read);
    if (!reading) releaseLog();
    return reading;
}

void WalSyncer::releaseLog() { sqlite3_exec(holder_, "COMMIT", nullptr, nullptr, nullptr); }

}  // namespace engine
