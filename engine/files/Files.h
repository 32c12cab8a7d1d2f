#pragma once
// Files and folders, mostly in the application's persistent data folder. Every operation reports
// failure with the system's own error text instead of throwing.
#include <string>
#include <string_view>

namespace engine {

// Outcome of a file operation: empty error on success.
struct FileResult {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

struct FileRead {
    std::string data; // the whole file as read
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class Files {
  public:
    // The persistent data folder of the running game (--data-dir, the player's folder, or a headless
    // run's temporary one); the player's folder when no game runs.
    static std::string persistentDataPath();
    // `name` inside the persistent data folder.
    static std::string dataFile(std::string_view name);

    static bool isDirectory(const std::string& path);
    static bool isFile(const std::string& path);
    // Creates a folder and any missing parents; an existing folder is fine.
    static FileResult createDirectories(const std::string& path);
    // Replaces the whole file: the data goes to a temporary file beside it, reaches the disk, and is
    // then renamed over the old one, so a reader (even after a crash) sees the old or the new file
    // whole, never part of one. The folder must exist.
    static FileResult writeAll(const std::string& path, std::string_view data);
    static FileRead readAll(const std::string& path);
    // Removes the temporary files that `writeAll` left in `folder` when the process that wrote them
    // was killed mid-write ("NAME.part-PID-N" of a process no longer running); answers how many.
    static int removeStalePartials(const std::string& folder);
};

// The player's own folder for saved state (the platform's preference path), created if missing;
// empty when the platform has none.
std::string playerDataFolder();

} // namespace engine
