#pragma once
// WalSyncer: makes a profile's write-ahead log durable on a worker thread.
//
// The store's own connection commits each write into the log without waiting for the disk
// (synchronous=NORMAL): the write has reached the operating system when the call returns, so it
// survives the game being killed, and the log's checksums keep the file whole through a power
// loss. This worker then syncs the log to the disk right after each write (a burst of writes
// shares one sync), so a power loss loses at most the writes of the last moment — well under a
// second unless the disk itself stalls that long.
//
// It also keeps every other disk wait off the caller's thread: it writes the log's header at
// start-up (the first write into an empty log would sync it), and when the log has grown past a
// few megabytes it copies it back into the database and starts the log afresh itself. Only the
// worker may restart the log: a write that finds the log fully copied starts it afresh and syncs
// its new header, so while the worker copies and then writes the new header, a second
// connection of its own holds a read of the log, which keeps any other write appending.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalSyncer {
public:
    // `database` is the profile file, already open in WAL mode by the store's connection.
    explicit WalSyncer(std::filesystem::path database);
    // Syncs what is still pending, then stops the worker.
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // A write was committed into the log, which now holds `logFrames` frames: sync it soon.
    // Never waits for the disk.
    void written(int logFrames);
    // Waits until every write committed before the call is on the disk.
    void flush();
    // What went wrong on the worker since the last call (empty when nothing did); the store
    // logs it on its own thread.
    std::string takeError();

private:
    void run();
    void syncLog();
    void primeLog();
    void writeHeader();
    void rewriteVersion();
    void restartLog();
    bool holdLog();
    void releaseLog();
    void fail(const std::string& what);

    std::filesystem::path database_;
    std::filesystem::path log_;
    int logFd_ = -1;
    bool folderSynced_ = false;
    sqlite3* db_ = nullptr;      // the worker's own connection, for header writes and checkpoints
    sqlite3* holder_ = nullptr;  // reads the log while db_ restarts it, so no other write can

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable synced_;
    std::uint64_t writes_ = 0;      // writes announced
    std::uint64_t syncedUpTo_ = 0;  // writes known to be on the disk
    int logFrames_ = 0;
    std::string error_;
    bool stop_ = false;
    bool workerDone_ = false;
    std::thread worker_;
};

}  // namespace engine
