/*
 * Runs a built program as a child process and returns its exit code and everything it wrote. Input
 * and both outputs go through files in a temporary folder rather than pipes, so the parent can
 * simply wait for the child and read the results afterwards, with no full pipe to block either
 * side.
 */
#include "support/GameProcess.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

std::string builtProgram(const std::string& name) {
    return std::string(GSA_TEST_BIN_DIR) + "/" + name;
}

GameRun runGameBinary(const std::vector<std::string>& args, const GameRunOptions& options) {
    TempDir io;
    io.write("in", options.input);
    const std::string in = (io.path() / "in").string(), out = (io.path() / "out").string(),
                      err = (io.path() / "err").string();
    std::vector<std::string> argv = {options.program.empty() ? builtProgram("granite-squad")
                                                             : options.program};
    argv.insert(argv.end(), args.begin(), args.end());
    GameRun run;
    const pid_t child = ::fork();
    // Without a child there is nothing to wait for, so the run goes back as it was constructed.
    if (child < 0) return run;
    if (child == 0) {
        const int i = ::open(in.c_str(), O_RDONLY),
                  o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                  e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (i < 0 || o < 0 || e < 0) ::_exit(126);
        ::dup2(i, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // Whatever a run writes into a home folder lands in this run's own folder, never the player's.
        ::setenv("HOME", io.str().c_str(), 1);
        ::setenv("XDG_DATA_HOME", io.str().c_str(), 1);
        // Applied after the home folders, so a caller can override those too; an empty value
        // removes the variable.
        for (const auto& [name, value] : options.env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        // execv needs a null-terminated array of pointers; these point into argv's strings, which
        // stay unchanged until the call.
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A death by signal is reported as a shell does: signal 11 gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace testing_support
