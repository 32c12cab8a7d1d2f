#pragma once
// The preference store: integers, floats and strings by key, kept in SQLite in the persistent data
// folder. Every set is its own transaction, so a write either happened whole or not at all and a
// killed process never leaves the file corrupt.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
  public:
    // Opens (or creates) the store in `dataDir`; an empty folder means the platform's preference path.
    explicit Prefs(const std::string& dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;

    const std::string& file() const { return file_; }
    const std::string& dataDir() const { return dataDir_; }

    // Static access to the running game's store.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);

  private:
    enum class Kind { Int = 0, Float = 1, String = 2 };
    struct Row {
        Kind kind;
        long long i;
        double f;
        std::string s;
    };
    std::optional<Row> read(std::string_view key) const;
    void write(std::string_view key, Kind kind, long long i, double f, std::string_view s);

    std::string dataDir_;
    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The folder where the game keeps its saved state (created if missing).
std::string resolveDataDir(const std::string& requested);

} // namespace engine
