/*
 * Reads and writes whole files and finds the folder for the player's data. A write goes to a
 * temporary file beside the target, is flushed to disk and then renamed over it, so readers see
 * either the old contents or the new. The temporary name carries the writer's process id, which
 * lets removeStalePartials tell leftovers of ended processes from files still being written.
 * Failures come back as text in the result.
 */
#include "engine/files/Files.h"

#include "engine/core/Runtime.h"
#include "engine/files/Persistence.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// The error number is a parameter so that callers can save errno before cleanup calls overwrite
// it.
std::string systemError(const std::string& what, const std::string& path, int err) {
    return what + " \"" + path + "\": " + std::strerror(err);
}

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Gives up ownership: the destructor then finds -1 and does not close the descriptor a second
    // time.
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

std::string parentOf(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.dat" has no parent part, so its folder is the current one.
    return parent.empty() ? "." : parent.string();
}

} // namespace

std::string playerDataFolder() {
    std::string dir;
    // SDL allocates the string, so it is copied and freed with SDL_free. On failure SDL gives null
    // and the result stays empty.
    if (char* p = SDL_GetPrefPath("GraniteSquad", "GraniteSquadAssault")) {
        dir = p;
        SDL_free(p);
    }
    return dir;
}

std::string Files::persistentDataPath() {
    if (Runtime::exists()) return Runtime::current().dataFolder();
    return playerDataFolder();
}

std::string Files::dataFile(std::string_view name) {
    return (std::filesystem::path(persistentDataPath()) / std::string(name)).string();
}

bool Files::isDirectory(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as one; a missing path gives
    // false.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileResult Files::createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return {"Could not create the folder \"" + path + "\": " + ec.message()};
    // Covers a path where no error was reported and yet no folder is there.
    if (!isDirectory(path))
        return {"Could not create the folder \"" + path + "\": " + std::strerror(ENOTDIR)};
    return {};
}

namespace {

// The writer's process id of a name "NAME.part-PID-N", or 0 when the name is not of that shape.
pid_t partialWriter(const std::string& name) {
    // For "save.part-123-4" the rest is "123-4", the dash is at 3 and the result is 123. Searching
    // from the end lets NAME itself contain ".part-".
    const auto at = name.rfind(".part-");
    if (at == std::string::npos) return 0;
    const std::string rest = name.substr(at + 6);
    const auto dash = rest.find('-');
    // Both numbers must be present: "123", "-4" and "123-" are refused.
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    if (rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
        return 0;
    try {
        // Digits too many for a long make stol throw, which counts as a name of another shape.
        return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

int Files::removeStalePartials(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be listed ends the loop through ec, with the count so far.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = partialWriter(name);
        // Zero and negative ids must not reach kill, where they mean process groups. Signal 0
        // below sends nothing and only tests whether the process exists; EPERM means it does,
        // under another user.
        if (writer <= 0 || !it->is_regular_file()) continue;
        // Still being written by a running game (this one or another on the same folder): kept.
        if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno == EPERM) continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

FileResult Files::writeAll(const std::string& path, std::string_view data) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps running games apart and the counter keeps writes within one process
    // apart. Staying in the target's folder keeps the rename on one filesystem.
    const std::string temp = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    Descriptor out{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (out.fd < 0) return {systemError("Could not write", path, errno)};
    auto failWith = [&](int err) {
        ::close(out.release());
        ::unlink(temp.c_str());
        return FileResult{systemError("Could not write", path, err)};
    };
    size_t written = 0;
    // write may take only part of the data: if 4 of 10 bytes go out, the next call sends the
    // remaining 6 from offset 4. Empty data skips the loop and leaves an empty file.
    while (written < data.size()) {
        ssize_t n = ::write(out.fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWith(errno);
        }
        written += static_cast<size_t>(n);
    }
    // Must come before the rename, or a crash could leave the final name on contents that never
    // reached the disk.
    if (::fsync(out.fd) != 0) return failWith(errno);
    // Some filesystems report a failed write only at close, so its result decides too.
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return {systemError("Could not write", path, err)};
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return {systemError("Could not write", path, err)};
    }
    // Make the rename itself durable.
    Descriptor dir{::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Done where possible: a failure here is not reported, since the new contents are already in
    // place.
    if (dir.fd >= 0) ::fsync(dir.fd);
    persistDataFolder();
    return {};
}

FileRead Files::readAll(const std::string& path) {
    FileRead result;
    Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) {
        result.error = systemError("Could not read", path, errno);
        return result;
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be refused here.
    if (::fstat(in.fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        result.error = systemError("Could not read", path, EISDIR);
        return result;
    }
    // The size is only a hint for the reservation; the loop reads until the end, even if the file
    // has grown.
    if (st.st_size > 0) result.data.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = systemError("Could not read", path, errno);
            // A failed read gives no partial data, only the error.
            result.data.clear();
            return result;
        }
        if (n == 0) break;
        result.data.append(buffer, static_cast<size_t>(n));
    }
    return result;
}

} // namespace engine
