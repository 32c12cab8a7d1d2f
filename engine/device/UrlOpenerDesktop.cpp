#include "engine/device/UrlOpener.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace engine {

namespace {

std::vector<pid_t>& children() { // started openers not yet reaped
    static std::vector<pid_t> c;
    return c;
}

} // namespace

// Starts `program url` directly (no shell), with standard input and output on /dev/null so it
// cannot read the driver's commands or write into its answers.
bool openWithUrlOpener(const std::string& programOrDefault, const std::string& url) {
    const std::string program = programOrDefault.empty() ? "xdg-open" : programOrDefault;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        Log::warning("Could not open the address with {}: {}", program, std::strerror(err));
        return false;
    }
    children().push_back(pid);
    return true;
}

void reapUrlOpeners() {
    if (children().empty()) return;
    std::erase_if(children(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace engine
