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
    if (sqlite3_open_v2(database_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        primeLog();
    } else {
        fail(std::string("the sync worker cannot open the profile: ") + sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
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
    if (!db_) return;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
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
// afresh with a header write of its own.
void WalSyncer::restartLog() {
    int logged = 0;
    int copied = 0;
    if (!db_) return;
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK) return;
    if (logged > 0 && logged == copied) writeHeader();
}

}  // namespace engine
