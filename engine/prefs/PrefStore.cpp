#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/prefs/WalSyncer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stamped into the SQLite header ("FLIP") so a foreign database is never mistaken for a profile.
constexpr std::int32_t kApplicationId = 0x464C4950;
// Layout version of the prefs table; a new layout raises it and migrates older files.
constexpr int kSchemaVersion = 1;
// How long a call waits while another process (the profile tool, say) holds the file's lock.
constexpr int kBusyTimeoutMs = 2000;

// `value` has no declared type, so SQLite keeps each value's storage class as bound (a column
// with a type would turn the text "12" into a number). The CHECK ties the value to its type tag.
// Floats are stored as REAL; NaN, which SQLite cannot store as REAL, is kept as NULL.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS prefs (
    key   TEXT PRIMARY KEY NOT NULL,
    type  INTEGER NOT NULL,
    value,
    CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
        OR (type = 1 AND typeof(value) IN ('real', 'null'))
        OR (type = 2 AND typeof(value) = 'text'))
) WITHOUT ROWID;
)sql";

constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kListSql = "SELECT key, type, value FROM prefs";
// Changes whenever another connection commits to the file.
constexpr const char* kDataVersionSql = "PRAGMA data_version";

// What opening a file came to.
enum class Outcome {
    Ok,
    Damaged,      // the content is unusable: move it aside and start afresh
    Unavailable,  // the file cannot be used now (permissions, lock, I/O): leave it alone
};

struct Attempt {
    sqlite3* db = nullptr;
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    bool writeAheadLog = false;
};

// How a file is opened: normally, or only to read it when it cannot be written. A log file
// left beside it is read too where SQLite can (mode=ro needs its -shm to exist or be
// creatable); failing that, `immutable` reads the main file as it stands, touching nothing.
enum class Access { ReadWrite, ReadOnly, Immutable };

// A file name as a SQLite URI ("file:/path?mode=ro"): '%', '?' and '#' are escaped.
std::string uriOf(const fs::path& file, Access access) {
    std::string uri = "file:";
    for (const char ch : file.string()) {
        if (ch == '%' || ch == '?' || ch == '#') {
            static const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(ch) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(ch) & 0xf];
        } else {
            uri += ch;
        }
    }
    return uri + (access == Access::Immutable ? "?immutable=1" : "?mode=ro");
}

Outcome classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT)
        return Outcome::Damaged;
    return Outcome::Unavailable;
}

// Runs `sql` and collects column `column` of every row as text. Returns the SQLite result code
// (SQLITE_OK when every row was read).
int queryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int queryFirst(sqlite3* db, const char* sql, std::string& first) {
    std::vector<std::string> rows;
    const int rc = queryColumn(db, sql, 0, rows);
    first = rows.empty() ? std::string() : rows.front();
    return rc;
}

enum class Layout { Empty, Profile, Foreign };

// Reads, without writing anything, whether the database is empty, a profile of ours, or
// something else. Sets `reason` when it is not a usable profile.
Layout inspectLayout(sqlite3* db, int& rc, std::string& reason) {
    auto failed = [&](int code, const char* step) {
        rc = code;
        reason = std::string(step) + ": " + sqlite3_errmsg(db);
        return Layout::Foreign;
    };
    rc = SQLITE_OK;
    std::string objectCount;
    if (int code = queryFirst(db, "SELECT count(*) FROM sqlite_schema", objectCount); code != SQLITE_OK)
        return failed(code, "reading the schema");
    if (objectCount == "0") return Layout::Empty;

    std::string applicationId;
    std::string userVersion;
    if (int code = queryFirst(db, "PRAGMA application_id", applicationId); code != SQLITE_OK)
        return failed(code, "reading the application id");
    if (int code = queryFirst(db, "PRAGMA user_version", userVersion); code != SQLITE_OK)
        return failed(code, "reading the format version");
    if (applicationId != std::to_string(kApplicationId)) {
        reason = "not a profile database (application id " + applicationId + ")";
        return Layout::Foreign;
    }
    if (userVersion != std::to_string(kSchemaVersion)) {
        reason = "profile format version " + userVersion + " is not supported";
        return Layout::Foreign;
    }
    std::vector<std::string> columns;
    if (int code = queryColumn(db, "PRAGMA table_info(prefs)", 1, columns); code != SQLITE_OK)
        return failed(code, "reading the table layout");
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        reason = "unexpected table layout";
        return Layout::Foreign;
    }
    return Layout::Profile;
}

// Creates the prefs table in an empty database. IF NOT EXISTS and the fixed header values make
// this safe when another process initialises the same file at the same moment.
int createSchema(sqlite3* db) {
    const std::string init = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                             "PRAGMA application_id = " + std::to_string(kApplicationId) + ";" +
                             "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";" + "COMMIT;";
    const int rc = sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

Attempt openFile(const fs::path& file, Access access = Access::ReadWrite) {
    Attempt attempt;
    sqlite3* db = nullptr;
    const bool writable = access == Access::ReadWrite;
    const int openRc = writable ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                                : sqlite3_open_v2(uriOf(file, access).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                                  nullptr);
    if (openRc != SQLITE_OK) {
        attempt.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(openRc);
        attempt.outcome = classify(openRc);
        sqlite3_close(db);
        return attempt;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint the log into it or
    // delete the log: a damaged set is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto finish = [&](Outcome outcome, int rc = SQLITE_OK, const char* step = nullptr) {
        if (step) attempt.reason = std::string(step) + ": " + sqlite3_errmsg(db);
        attempt.outcome = rc != SQLITE_OK ? classify(rc) : outcome;
        if (attempt.outcome == Outcome::Ok) {
            attempt.db = db;
        } else {
            sqlite3_close(db);
        }
        return attempt;
    };

    std::vector<std::string> problems;
    if (int rc = queryColumn(db, "PRAGMA quick_check", 0, problems); rc != SQLITE_OK)
        return finish(Outcome::Damaged, rc, "integrity check");
    if (problems.empty() || problems.front() != "ok") {
        attempt.reason = "integrity check: " + (problems.empty() ? std::string("no answer") : problems.front());
        return finish(Outcome::Damaged);
    }
    int rc = SQLITE_OK;
    const Layout layout = inspectLayout(db, rc, attempt.reason);
    if (rc != SQLITE_OK) return finish(Outcome::Damaged, rc);
    if (layout == Layout::Foreign) return finish(Outcome::Damaged);
    if (!writable) {
        if (layout == Layout::Empty) {
            attempt.reason = "an empty profile that cannot be written";
            return finish(Outcome::Unavailable);
        }
        return finish(Outcome::Ok);
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // WAL with synchronous=NORMAL: each write is one transaction appended to the log, which the
    // sync worker then puts on the disk; the log's checksums keep the file whole however a
    // power loss cuts it. Should WAL be refused (a filesystem without shared memory), the
    // rollback journal with FULL sync keeps every write durable in the call, only slower.
    std::string journalMode;
    if (rc = queryFirst(db, "PRAGMA journal_mode = WAL", journalMode); rc != SQLITE_OK || journalMode != "wal")
        Debug::logWarning("Profile file '" + file.string() + "' runs without WAL journal (" +
                          (rc != SQLITE_OK ? std::string(sqlite3_errmsg(db)) : journalMode) + ")");
    attempt.writeAheadLog = rc == SQLITE_OK && journalMode == "wal";
    const char* sync = attempt.writeAheadLog ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL";
    if (rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return finish(Outcome::Unavailable, rc, "setting synchronous writes");
    if (layout == Layout::Empty) {
        if (rc = createSchema(db); rc != SQLITE_OK) return finish(Outcome::Unavailable, rc, "creating the profile table");
    }
    return finish(Outcome::Ok);
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The companions SQLite keeps next to a database. They move first: a fresh file must never
// meet the old file's journal, which SQLite would replay into it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool anyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (fs::exists(withSuffix(file, suffix), ec)) return true;
    return false;
}

// Renames `file` and its companions to "<file>.damaged-<stamp>[-n]". Returns the new main name,
// or nothing (with `error` set) when a rename failed.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
    fs::path aside = base;
    for (int n = 1; anyExists(aside); ++n) aside = withSuffix(base, "-" + std::to_string(n));

    std::vector<std::string> suffixes(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes));
    suffixes.emplace_back();
    for (const std::string& suffix : suffixes) {
        const fs::path from = withSuffix(file, suffix);
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, withSuffix(aside, suffix), ec);
        if (ec) {
            error = "renaming '" + from.string() + "': " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

// Binds text without copying; the caller steps the statement before `text` goes away.
// An empty view may have no data pointer, which SQLite would take for NULL.
bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

// Resets a statement when the call that used it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Reads the (type, value) pair at columns `typeColumn` and `typeColumn + 1` of the current row.
std::optional<PrefValue> decodeValue(sqlite3_stmt* stmt, int typeColumn) {
    const int valueColumn = typeColumn + 1;
    const int storage = sqlite3_column_type(stmt, valueColumn);
    switch (sqlite3_column_int(stmt, typeColumn)) {
        case static_cast<int>(PrefType::Int):
            if (storage == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(stmt, valueColumn);
                if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
                    return PrefValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
            }
            break;
        case static_cast<int>(PrefType::Float):
            if (storage == SQLITE_FLOAT)
                return PrefValue(std::in_place_type<float>, static_cast<float>(sqlite3_column_double(stmt, valueColumn)));
            if (storage == SQLITE_NULL)
                return PrefValue(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
            break;
        case static_cast<int>(PrefType::Text):
            if (storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
                const int bytes = sqlite3_column_bytes(stmt, valueColumn);
                return PrefValue(std::in_place_type<std::string>, text ? std::string(text, bytes) : std::string());
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::string quoted(std::string_view key) {
    std::string text = "'";
    text += key;
    text += "'";
    return text;
}

}  // namespace

const char* prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::Text: return "text";
    }
    return "?";
}

PrefStore::PrefStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

PrefStore::~PrefStore() {
    // The worker syncs what is pending and closes its connection, so this one is the last.
    syncer_.reset();
    for (sqlite3_stmt* stmt : {upsert_, listAll_, dataVersion_}) sqlite3_finalize(stmt);
    // Closing the last connection checkpoints the WAL into the main file and removes it.
    sqlite3_close_v2(db_);
}

bool PrefStore::prepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, kUpsertSql}, {&listAll_, kListSql}, {&dataVersion_, kDataVersionSql}};
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            Debug::logError(std::string("Profile store cannot prepare its queries: ") + sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

std::shared_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
    Attempt attempt = openFile(file);
    std::optional<fs::path> aside;
    if (attempt.outcome == Outcome::Damaged) {
        std::string moveError;
        aside = moveAside(file, moveError);
        if (aside) {
            Debug::logError("Profile file '" + file.string() + "' is damaged (" + attempt.reason + "); moved it to '" +
                            aside->string() + "' and started a fresh profile");
            attempt = openFile(file);
        } else {
            attempt.reason += "; could not move it aside: " + moveError;
            attempt.outcome = Outcome::Unavailable;
        }
    }
    bool readOnly = false;
    if (attempt.outcome == Outcome::Unavailable) {
        // A read-only folder or disk: still show the player's progress.
        for (const Access access : {Access::ReadOnly, Access::Immutable}) {
            Attempt reading = openFile(file, access);
            if (reading.outcome != Outcome::Ok) continue;
            attempt.db = reading.db;
            attempt.outcome = Outcome::Ok;
            attempt.writeAheadLog = false;
            readOnly = true;
            break;
        }
    }
    if (attempt.outcome == Outcome::Ok) {
        std::shared_ptr<PrefStore> store(new PrefStore(attempt.db, file));
        store->movedAside_ = aside;
        if (store->prepareStatements() && store->reload()) {
            if (attempt.writeAheadLog) store->startSyncing();
            if (readOnly) {
                store->readOnly_ = true;
                store->openProblem_ = store->saveProblem_ =
                    "the profile " + file.string() + " can only be read (" + attempt.reason + ")";
                Debug::logError("Profile file '" + file.string() + "' cannot be written (" + attempt.reason +
                                "); it is read, and this session saves nothing");
            }
            return store;
        }
        attempt.reason = "its values could not be read";
    }
    Debug::logError("Cannot use profile file '" + file.string() + "' (" + attempt.reason +
                    "); this session keeps the profile in memory and saves nothing");
    return openInMemory("the profile " + file.string() + " cannot be used (" + attempt.reason + ")");
}

std::shared_ptr<PrefStore> PrefStore::openInMemory(std::string saveProblem) {
    std::shared_ptr<PrefStore> store = openInMemoryStore();
    store->openProblem_ = store->saveProblem_ = std::move(saveProblem);
    return store;
}

std::shared_ptr<PrefStore> PrefStore::openInMemoryStore() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Debug::logError("Cannot create an in-memory profile store; preferences are not kept");
        sqlite3_close(db);
        return std::shared_ptr<PrefStore>(new PrefStore(nullptr, {}));
    }
    sqlite3_extended_result_codes(db, 1);
    std::shared_ptr<PrefStore> store(new PrefStore(db, {}));
    if (createSchema(db) != SQLITE_OK || !store->prepareStatements() || !store->reload()) {
        Debug::logError(std::string("Cannot set up the in-memory profile store (") + sqlite3_errmsg(db) +
                        "); preferences are not kept");
        return std::shared_ptr<PrefStore>(new PrefStore(nullptr, {}));
    }
    return store;
}

void PrefStore::startSyncing() {
    syncer_ = std::make_unique<WalSyncer>(file_);
    // The hook also replaces SQLite's automatic checkpoint, which would sync on this thread.
    sqlite3_wal_hook(db_, &PrefStore::logWritten, this);
}

int PrefStore::logWritten(void* store, sqlite3*, const char*, int logFrames) {
    static_cast<PrefStore*>(store)->syncer_->written(logFrames);
    return SQLITE_OK;
}

void PrefStore::flush() {
    if (syncer_) syncer_->flush();
}

bool PrefStore::reload() const {
    if (!listAll_) return false;
    if (dataVersion_ && isPersistent()) {
        StatementUse use(dataVersion_);
        if (sqlite3_step(dataVersion_) == SQLITE_ROW) fileVersion_ = sqlite3_column_int64(dataVersion_, 0);
    }
    Values fresh;
    StatementUse use(listAll_);
    int rc;
    while ((rc = sqlite3_step(listAll_)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(listAll_, 0));
        std::string keyText(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(listAll_, 0)));
        if (std::optional<PrefValue> value = decodeValue(listAll_, 1))
            fresh.emplace(std::move(keyText), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        Debug::logError(std::string("Profile read failed: ") + sqlite3_errmsg(db_));
        fileVersion_ = -1;  // try again at the next check
        return false;
    }
    values_ = std::move(fresh);
    return true;
}

const PrefStore::Values& PrefStore::values() const {
    if (!isPersistent() || !dataVersion_) return values_;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastOutsideCheck_ < kOutsideWriteCheck) return values_;
    lastOutsideCheck_ = now;
    std::int64_t version = -1;
    {
        StatementUse use(dataVersion_);
        if (sqlite3_step(dataVersion_) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion_, 0);
    }
    if (version != fileVersion_) reload();
    return values_;
}

std::optional<PrefValue> PrefStore::get(std::string_view key) const {
    const Values& values = this->values();
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::int32_t PrefStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const std::optional<PrefValue> value = get(key);
    return value && std::holds_alternative<std::int32_t>(*value) ? std::get<std::int32_t>(*value) : defaultValue;
}

float PrefStore::getFloat(std::string_view key, float defaultValue) const {
    const std::optional<PrefValue> value = get(key);
    return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : defaultValue;
}

std::string PrefStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::optional<PrefValue> value = get(key);
    return value && std::holds_alternative<std::string>(*value) ? std::move(std::get<std::string>(*value))
                                                                 : std::string(defaultValue);
}

bool PrefStore::hasKey(std::string_view key) const { return values().contains(key); }

bool PrefStore::upsert(std::string_view key, const PrefValue& value) {
    StatementUse use(upsert_);
    bool bound = bindText(upsert_, 1, key) && sqlite3_bind_int(upsert_, 2, static_cast<int>(prefTypeOf(value))) == SQLITE_OK;
    if (bound) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            bound = sqlite3_bind_int(upsert_, 3, *i) == SQLITE_OK;
        } else if (const auto* f = std::get_if<float>(&value)) {
            bound = (std::isnan(*f) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, *f)) == SQLITE_OK;
        } else {
            bound = bindText(upsert_, 3, std::get<std::string>(value));
        }
    }
    if (!bound) {
        Debug::logError("Profile write of " + quoted(key) + " failed: key or value too large");
        return false;
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        writeFailed("Profile write of " + quoted(key) + " failed: " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

void PrefStore::remember(std::string_view key, const PrefValue& value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

void PrefStore::writeFailed(const std::string& reason) {
    Debug::logError(reason);
    saveProblem_ = openProblem_.empty() ? reason + (file_.empty() ? "" : " (" + file_.string() + ")") : openProblem_;
}

bool PrefStore::write(std::string_view key, PrefType, const PrefValue& value) {
    if (!upsert_) {
        writeFailed("Profile write of " + quoted(key) + " failed: the store is not usable");
        return false;
    }
    if (!upsert(key, value)) return false;
    remember(key, value);
    if (openProblem_.empty()) saveProblem_.clear();  // the disk takes writes again
    if (syncer_) {
        if (const std::string error = syncer_->takeError(); !error.empty())
            Debug::logError("Profile file '" + file_.string() + "' is not reaching the disk: " + error);
    }
    return true;
}

bool PrefStore::setAll(const std::vector<PrefEntry>& entries) {
    if (!upsert_) {
        writeFailed("Profile write of " + std::to_string(entries.size()) + " keys failed: the store is not usable");
        return false;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        writeFailed(std::string("Profile write failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    for (const PrefEntry& e : entries) {
        if (!upsert(e.key, e.value)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        writeFailed(std::string("Profile write failed: ") + sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    for (const PrefEntry& e : entries) remember(e.key, e.value);
    if (openProblem_.empty()) saveProblem_.clear();
    if (syncer_) {
        if (const std::string error = syncer_->takeError(); !error.empty())
            Debug::logError("Profile file '" + file_.string() + "' is not reaching the disk: " + error);
    }
    return true;
}

bool PrefStore::setInt(std::string_view key, std::int32_t value) {
    return write(key, PrefType::Int, PrefValue(std::in_place_type<std::int32_t>, value));
}

bool PrefStore::setFloat(std::string_view key, float value) {
    return write(key, PrefType::Float, PrefValue(std::in_place_type<float>, value));
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    return write(key, PrefType::Text, PrefValue(std::in_place_type<std::string>, value));
}

bool PrefStore::set(std::string_view key, const PrefValue& value) { return write(key, prefTypeOf(value), value); }

std::vector<PrefEntry> PrefStore::entries() const {
    std::vector<PrefEntry> result;
    // The copy is ordered by the keys' bytes, as SQLite's binary collation orders them.
    for (const auto& [key, value] : values()) result.push_back({key, value});
    return result;
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> result;
    for (PrefEntry& entry : entries()) result.push_back(std::move(entry.key));
    return result;
}

}  // namespace engine
