#pragma once
// PrefStore: the player's persisted key-value preferences in one SQLite file.
//
// Values are 32-bit signed integers, 32-bit floats or text, each under a string key. A write
// is durable when the call returns (WAL journal, synchronous=FULL): a process killed at any
// moment keeps every write that had returned, and the file stays readable.
//
// Nothing here throws or crashes on a bad file. A file that is not a profile, fails its
// integrity check or has another layout is moved aside to "<name>.damaged-<UTC time>" (its
// -wal/-shm with it, so the set can still be opened for recovery) and a fresh store is started.
// A file that cannot be opened at all (unwritable folder, locked by another process) gives an
// in-memory store. Both cases are named in an error line of the debug log.
//
// Main thread only; one store object per file per process.
#include <cstdint>
#include <filesystem>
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

class PrefStore {
public:
    // Opens `file`, creating it when missing. Always returns a usable store (see above).
    static std::shared_ptr<PrefStore> open(const std::filesystem::path& file);
    // A store that lives as long as the object; nothing reaches the disk.
    static std::shared_ptr<PrefStore> openInMemory();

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
    // value is durable; false (with an error log line) when the write failed and the key keeps
    // its earlier value.
    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool set(std::string_view key, const PrefValue& value);

    // Every key, sorted by its bytes.
    std::vector<std::string> keys() const;
    // Every key with its value, sorted by key.
    std::vector<PrefEntry> entries() const;

    // False for in-memory stores, including the fallback when the file could not be opened.
    bool isPersistent() const { return !file_.empty(); }
    // The file behind the store; empty when in memory.
    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was moved when this store was opened, if that happened.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    PrefStore(sqlite3* db, std::filesystem::path file);
    bool prepareStatements();
    bool write(std::string_view key, PrefType type, const PrefValue& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* listAll_ = nullptr;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace engine
