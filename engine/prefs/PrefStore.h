#pragma once
// PrefStore: the player's persisted key-value preferences in one SQLite file.
//
// Values are 32-bit signed integers, 32-bit floats or text, each under a string key.
//
// Reads answer from the store's own copy of the file, so a read costs a table lookup. The copy
// follows the file: every write updates it, and writes by other processes (the profile tool
// while the game runs) are picked up by the first read after they happen, once at most
// kOutsideWriteCheck has passed since the store last looked (SQLite's data_version).
//
// A write has reached the operating system when the call returns (one WAL transaction, no
// wait for the disk): a process killed at any moment keeps every write that had returned, and
// the file stays readable. A worker thread syncs the log to the disk right after each write
// (WalSyncer), so a power loss can lose only the writes of its last moment, never the file.
//
// Nothing here throws or crashes on a bad file. A file that is not a profile, fails its
// integrity check or has another layout is moved aside to "<name>.damaged-<UTC time>" (its
// -wal/-shm with it, so the set can still be opened for recovery) and a fresh store is started.
// A file that cannot be written (a read-only folder or disk) is opened read-only, so the
// player's progress still shows; writes then fail. A file that cannot be opened at all (a
// folder in its place, locked by another process) gives an in-memory store. Each case is named
// in an error line of the debug log and in saveProblem(), which the game shows the player.
//
// Main thread only; one store object per file per process.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The value kinds a preference can hold; the numbers are stored in the file.
enum class PrefType : int { Int = 0, Float = 1, Text = 2 };

// "int", "float" or "text".
const char* prefTypeName(PrefType type);

// One stored value; its index matches PrefType.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType prefTypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class WalSyncer;

class PrefStore {
public:
    // How stale the store's copy may get against writes from other processes.
    static constexpr std::chrono::milliseconds kOutsideWriteCheck{1};

    // Opens `file`, creating it when missing. Always returns a usable store (see above).
    static std::shared_ptr<PrefStore> open(const std::filesystem::path& file);
    // A store that lives as long as the object; nothing reaches the disk. A `saveProblem` says
    // why it stands in for a file that could not be used.
    static std::shared_ptr<PrefStore> openInMemory(std::string saveProblem = {});

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Typed reads: a missing key, or a value of another type, gives `defaultValue`.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    // The stored value whatever its type, or nothing when the key is missing.
    std::optional<PrefValue> get(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Writes replace any earlier value of the key, whatever its type. They return true once the
    // value is in the file (it survives the process being killed); false (with an error log
    // line) when the write failed and the key keeps its earlier value.
    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool set(std::string_view key, const PrefValue& value);
    // Writes every entry in one transaction: all of them land, or none (false, with an error
    // line; every key keeps its earlier value). A reward of several keys is one such write.
    bool setAll(const std::vector<PrefEntry>& entries);

    // Why progress is not being saved, or empty while it is: the file could not be used (the
    // store fell back to memory), is read-only, or the last write failed (a full disk).
    const std::string& saveProblem() const { return saveProblem_; }
    bool isReadOnly() const { return readOnly_; }

    // Every key, sorted by its bytes.
    std::vector<std::string> keys() const;
    // Every key with its value, sorted by key.
    std::vector<PrefEntry> entries() const;

    // Waits until every write made so far is on the disk (a power loss would keep it).
    void flush();

    // False for in-memory stores, including the fallback when the file could not be opened.
    bool isPersistent() const { return !file_.empty(); }
    // The file behind the store; empty when in memory.
    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved when this store was opened, if that happened.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    using Values = std::map<std::string, PrefValue, std::less<>>;

    PrefStore(sqlite3* db, std::filesystem::path file);
    static std::shared_ptr<PrefStore> openInMemoryStore();
    bool prepareStatements();
    bool write(std::string_view key, PrefType type, const PrefValue& value);
    // Binds and runs the upsert of one entry; the copy is not touched.
    bool upsert(std::string_view key, const PrefValue& value);
    void remember(std::string_view key, const PrefValue& value);
    void writeFailed(const std::string& reason);
    // The copy, brought up to date with the file first when another process may have written.
    const Values& values() const;
    bool reload() const;
    void startSyncing();
    static int logWritten(void* store, sqlite3* db, const char* name, int logFrames);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* listAll_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    std::unique_ptr<WalSyncer> syncer_;
    std::string saveProblem_;
    std::string openProblem_;  // what the store was opened with; a write that works clears the rest
    bool readOnly_ = false;

    mutable Values values_;
    mutable std::int64_t fileVersion_ = -1;
    mutable std::chrono::steady_clock::time_point lastOutsideCheck_{};
};

}  // namespace engine
