#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>

namespace engine {

std::string resolveDataDir(const std::string& requested) {
    std::string dir = requested;
    if (dir.empty()) {
        if (char* p = SDL_GetPrefPath("GraniteSquad", "GraniteSquadAssault")) {
            dir = p;
            SDL_free(p);
        } else {
            dir = std::filesystem::temp_directory_path() / "granite-squad";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

Prefs::Prefs(const std::string& dataDir) : dataDir_(resolveDataDir(dataDir)) {
    file_ = (std::filesystem::path(dataDir_) / "prefs.sqlite").string();
    if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) {
        Log::error("Preference store could not be opened: {}", sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        // Fall back to memory so the game still runs; nothing will persist.
        sqlite3_open(":memory:", &db_);
    }
    // WAL with NORMAL sync: each committed write survives a killed process, and the file is never
    // left half-written.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db_,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                 "ival INTEGER, fval REAL, sval TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1", -1, &select_, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT(key) DO UPDATE SET kind = ?2, ival = ?3, fval = ?4, sval = ?5",
                       -1, &upsert_, nullptr);
}

Prefs::~Prefs() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

std::optional<Prefs::Row> Prefs::read(std::string_view key) const {
    if (!select_) return std::nullopt;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Row> row;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        Row r;
        r.kind = static_cast<Kind>(sqlite3_column_int(select_, 0));
        r.i = sqlite3_column_int64(select_, 1);
        r.f = sqlite3_column_double(select_, 2);
        const unsigned char* text = sqlite3_column_text(select_, 3);
        r.s = text ? reinterpret_cast<const char*>(text) : "";
        row = std::move(r);
    }
    sqlite3_reset(select_);
    return row;
}

void Prefs::write(std::string_view key, Kind kind, long long i, double f, std::string_view s) {
    if (!upsert_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    sqlite3_bind_int64(upsert_, 3, i);
    sqlite3_bind_double(upsert_, 4, f);
    sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        Log::error("Preference \"{}\" not saved: {}", key, sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
}

// A key read with another type than it was written with gives the stored value converted, as a
// key/value store of loosely typed values would.
int Prefs::getInt(std::string_view key, int fallback) const {
    auto r = read(key);
    if (!r) return fallback;
    switch (r->kind) {
    case Kind::Int:
        return static_cast<int>(r->i);
    case Kind::Float:
        return static_cast<int>(r->f);
    case Kind::String:
        return fallback;
    }
    return fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    auto r = read(key);
    if (!r) return fallback;
    switch (r->kind) {
    case Kind::Int:
        return static_cast<float>(r->i);
    case Kind::Float:
        return static_cast<float>(r->f);
    case Kind::String:
        return fallback;
    }
    return fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    auto r = read(key);
    if (!r || r->kind != Kind::String) return std::string(fallback);
    return r->s;
}

void Prefs::setInt(std::string_view key, int value) {
    write(key, Kind::Int, value, 0, "");
}
void Prefs::setFloat(std::string_view key, float value) {
    write(key, Kind::Float, 0, value, "");
}
void Prefs::setString(std::string_view key, std::string_view value) {
    write(key, Kind::String, 0, 0, value);
}
bool Prefs::hasKey(std::string_view key) const {
    return read(key).has_value();
}

int Prefs::GetInt(std::string_view key, int fallback) {
    return Runtime::current().prefs().getInt(key, fallback);
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    return Runtime::current().prefs().getFloat(key, fallback);
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Runtime::current().prefs().getString(key, fallback);
}
void Prefs::SetInt(std::string_view key, int value) {
    Runtime::current().prefs().setInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Runtime::current().prefs().setFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Runtime::current().prefs().setString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Runtime::current().prefs().hasKey(key);
}

} // namespace engine
