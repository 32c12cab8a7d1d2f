/*
 * Wraps a single SQLite connection and answers failures as a code with its text. Both ways of
 * opening end in `prepare`, which builds the one lookup and the one upsert statement that later
 * calls reuse. A write on its own is committed by SQLite at once; between `begin` and `commit` it
 * joins that transaction. `all` and `writeAll` together carry the content of one store into
 * another.
 */
#include "engine/prefs/PrefsDatabase.h"

#include "engine/files/Persistence.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

namespace engine {

bool SqlFailure::unreadable() const {
    // Extended codes carry the general code in their low eight bits: 267 (`SQLITE_CORRUPT_VTAB`)
    // masked with 0xff is 11, `SQLITE_CORRUPT`. Read-only and busy results are not in the list, so
    // they do not count as damage.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR;
}

namespace {

// Resets a statement on every way out, so the next use starts clean and no read lock is held.
struct StatementUse {
    sqlite3_stmt* statement;
    // This runs after the return value is built, so error text and column text have been copied
    // before the reset gives them up.
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

SqlFailure PrefsDatabase::failure(int code) const {
    return {code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
}

SqlFailure PrefsDatabase::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    SqlFailure f{rc, message ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return f;
}

// The table must already exist, or SQLite refuses to compile the statements. The update part
// reuses ?2 to ?5, so one set of bindings serves both insert and update.
SqlFailure PrefsDatabase::prepare() {
    int rc = sqlite3_prepare_v2(db_, "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1", -1, &select_,
                                nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT(key) DO UPDATE SET kind = ?2, ival = ?3, fval = ?4, sval = ?5",
                            -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    return {};
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(const std::string& file, SqlFailure& out) {
    std::unique_ptr<PrefsDatabase> d(new PrefsDatabase());
    const std::string name = file.empty() ? ":memory:" : file;
    int rc = sqlite3_open_v2(name.c_str(), &d->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        out = d->failure(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(d->db_, 1);
    sqlite3_busy_timeout(d->db_, 2000);
    // Every commit also reaches the platform's persistent storage (the browser's copies the folder).
    sqlite3_commit_hook(
        d->db_,
        [](void*) {
            persistDataFolder();
            return 0; // 0 lets the commit go ahead
        },
        nullptr);
    // WAL with NORMAL sync: each committed write survives a killed process, and the file is never
    // left half-written. A store SQLite opened read-only (the file or its folder cannot be written)
    // is no store to save in.
    if (!file.empty()) {
        if ((out = d->exec("PRAGMA journal_mode=WAL"))) return nullptr;
        if (sqlite3_db_readonly(d->db_, "main") == 1) {
            // This code is not among the unreadable ones, so `Prefs` tries to rescue the values
            // before it thinks of moving the file aside.
            out = {SQLITE_READONLY, "the file cannot be written"};
            return nullptr;
        }
    }
    if ((out = d->exec("PRAGMA synchronous=NORMAL"))) return nullptr;
    if ((out = d->exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                       "ival INTEGER, fval REAL, sval TEXT)")))
        return nullptr;
    // A damaged page shows when it is read, so read every page now rather than lose a value later.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(d->db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        out = d->failure(rc);
        return nullptr;
    }
    rc = sqlite3_step(check);
    // An intact store gives the single row "ok"; otherwise the first row describes a problem. The
    // text is copied because finalizing the statement frees it.
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
        out = d->failure(rc);
        return nullptr;
    }
    if (verdict != "ok") {
        out = {SQLITE_CORRUPT, "damaged: " + verdict};
        return nullptr;
    }
    if ((out = d->prepare())) return nullptr;
    return d;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::openForReading(const std::string& file, SqlFailure& out) {
    std::unique_ptr<PrefsDatabase> d(new PrefsDatabase());
    // The last writes may still be in the write-ahead log beside the file, which an immutable open
    // would skip: the store and its log are read from copies in a folder that can be written.
    std::error_code ec;
    if (std::filesystem::exists(file + "-wal", ec)) {
        d->copy_ = std::make_unique<ReadingCopy>();
        if (d->copy_->make(file)) {
            // The copy is opened for writing because SQLite builds a shared-memory file to read
            // the log. Without the create flag a missing copy is an error and not an empty store.
            const int rc = sqlite3_open_v2(d->copy_->file.c_str(), &d->db_, SQLITE_OPEN_READWRITE, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_extended_result_codes(d->db_, 1);
                if (!(out = d->prepare())) return d;
                return nullptr;
            }
            // A failed open can still leave a handle to close. Clearing it frees the slot for the
            // immutable attempt and keeps the destructor from closing it twice.
            sqlite3_close(d->db_);
            d->db_ = nullptr;
        }
    }
    // Immutable: no lock or journal files are made, so a folder that cannot be written still reads.
    const std::string uri = "file:" + file + "?immutable=1";
    // `SQLITE_OPEN_URI` makes SQLite read `?immutable=1` as a setting and not as part of the file
    // name.
    const int rc = sqlite3_open_v2(uri.c_str(), &d->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        out = d->failure(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(d->db_, 1);
    if ((out = d->prepare())) return nullptr;
    return d;
}

PrefsDatabase::~PrefsDatabase() {
    // Statements go first, since `sqlite3_close` refuses a connection that still has some. `copy_`
    // is destroyed after this body, so its folder is deleted once the files are closed.
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

bool PrefsDatabase::ReadingCopy::make(const std::string& file) {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec) return false;
    std::string pattern = (base / "granite-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    // Recorded before copying, so the destructor removes the folder even when a copy fails
    // halfway.
    folder = pattern;
    this->file = (std::filesystem::path(folder) / "prefs.sqlite").string();
    std::filesystem::copy_file(file, this->file, ec);
    // The log must carry the copy's own name plus "-wal", or SQLite would not find it.
    if (!ec) std::filesystem::copy_file(file + "-wal", this->file + "-wal", ec);
    return !ec;
}

PrefsDatabase::ReadingCopy::~ReadingCopy() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

std::optional<PrefsValue> PrefsDatabase::read(std::string_view key, SqlFailure& out) {
    StatementUse use{select_};
    int rc = sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        out = failure(rc);
        return std::nullopt;
    }
    rc = sqlite3_step(select_);
    // No row means a missing key: the answer is empty and `out` stays untouched, which is how
    // callers tell it from an error.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        out = failure(rc);
        return std::nullopt;
    }
    PrefsValue v;
    const int kind = sqlite3_column_int(select_, 0);
    // Kind 0 and any number not known here count as `Int`.
    v.kind = kind == 1   ? PrefsValue::Kind::Float
             : kind == 2 ? PrefsValue::Kind::String
                         : PrefsValue::Kind::Int;
    v.i = sqlite3_column_int64(select_, 1);
    v.f = sqlite3_column_double(select_, 2);
    const unsigned char* text = sqlite3_column_text(select_, 3);
    v.s = text ? reinterpret_cast<const char*>(text) : "";
    return v;
}

SqlFailure PrefsDatabase::write(std::string_view key, const PrefsValue& v) {
    StatementUse use{upsert_};
    int rc = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(v.kind));
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, v.i);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 4, v.f);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(upsert_, 5, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) return failure(rc);
    return {};
}

std::vector<std::pair<std::string, PrefsValue>> PrefsDatabase::all(SqlFailure& out) {
    std::vector<std::pair<std::string, PrefsValue>> rows;
    sqlite3_stmt* every = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key FROM prefs", -1, &every, nullptr);
    if (rc != SQLITE_OK) {
        out = failure(rc);
        return rows;
    }
    std::vector<std::string> keys;
    while ((rc = sqlite3_step(every)) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(every, 0)));
    // Keys are gathered and this statement closed before the values are read one by one through
    // `select_`: a table with 3 keys takes 1 listing and 3 lookups.
    sqlite3_finalize(every);
    if (rc != SQLITE_DONE) {
        out = failure(rc);
        return rows;
    }
    for (auto& k : keys) {
        if (auto v = read(k, out)) rows.emplace_back(std::move(k), std::move(*v));
        if (out) break;
    }
    return rows;
}

SqlFailure PrefsDatabase::begin() {
    // `IMMEDIATE` takes the write lock now, so a competing writer shows up here and not at the
    // first set of the step.
    return exec("BEGIN IMMEDIATE");
}

SqlFailure PrefsDatabase::commit() {
    return exec("COMMIT");
}

void PrefsDatabase::rollback() {
    // Autocommit is nonzero when no transaction is open, and a `ROLLBACK` would then be an error.
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

SqlFailure PrefsDatabase::writeAll(const std::vector<std::pair<std::string, PrefsValue>>& rows) {
    // SQLite does not nest `BEGIN`, so this must not be called inside an open transaction.
    if (auto f = exec("BEGIN IMMEDIATE")) return f;
    for (const auto& [key, value] : rows) {
        if (auto f = write(key, value)) {
            // The reason is already copied into `f`, so the rollback cannot disturb it, and the
            // rows written so far are taken back.
            exec("ROLLBACK");
            return f;
        }
    }
    return exec("COMMIT");
}

} // namespace engine
