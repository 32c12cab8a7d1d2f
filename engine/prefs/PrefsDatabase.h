#pragma once
// One SQLite connection holding the preference table, with every SQLite result checked: each call
// answers what went wrong (SQLite's code and text) instead of carrying on as if it had worked.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct PrefsValue {
    enum class Kind { Int = 0, Float = 1, String = 2 };
    Kind kind = Kind::Int;
    long long i = 0;
    double f = 0;
    std::string s;
};

// What SQLite said when a call failed; `code` is 0 when nothing failed.
struct SqlFailure {
    int code = 0;
    std::string text;
    explicit operator bool() const { return code != 0; }
    // The file is not a store at all or is damaged: it can be moved aside and a fresh one made.
    bool unreadable() const;
};

class PrefsDatabase {
  public:
    // Opens `file` (created when missing) or, for an empty name, a store in memory, sets the journal
    // up, makes the table if needed and checks that the whole file reads. Null with `failure` set
    // when any step fails.
    static std::unique_ptr<PrefsDatabase> open(const std::string& file, SqlFailure& failure);
    // Opens `file` only for reading, whatever its folder allows, to rescue what it holds.
    static std::unique_ptr<PrefsDatabase> openForReading(const std::string& file, SqlFailure& failure);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // The value under `key`, or none; `failure` is set when the read itself failed.
    std::optional<PrefsValue> read(std::string_view key, SqlFailure& failure);
    SqlFailure write(std::string_view key, const PrefsValue& value);
    // Every key and value, to move them into another store.
    std::vector<std::pair<std::string, PrefsValue>> all(SqlFailure& failure);
    // One transaction around several writes. `rollback` is harmless when SQLite already undid the
    // transaction itself (as it may on a full disk or an I/O error).
    SqlFailure begin();
    SqlFailure commit();
    void rollback();
    // Writes every pair in one transaction.
    SqlFailure writeAll(const std::vector<std::pair<std::string, PrefsValue>>& rows);

  private:
    PrefsDatabase() = default;
    SqlFailure failure(int code) const;
    SqlFailure exec(const char* sql);
    SqlFailure prepare();

    // Copies of a store and its write-ahead log, read where the original's folder cannot be written.
    struct ReadingCopy {
        std::string folder, file;
        bool make(const std::string& original);
        ~ReadingCopy();
    };
    std::unique_ptr<ReadingCopy> copy_; // removed once the destructor has closed the connection

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace engine
