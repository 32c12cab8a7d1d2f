/*
 * Starts a Python server as a child process and works with it through two pipes and a folder. The
 * constructor waits for one JSON line on the child's output, which carries the ports and the
 * certificate path, and leaves a reason in error_ when a step fails. Later calls only change files
 * below the folder given with --root. The destructor closes the child's input, then signals the
 * child and waits for it to end.
 */
#include "support/WebTestServer.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace testing_support {

namespace {
// Reads one line from `fd`, waiting at most `seconds`.
std::string readLine(int fd, double seconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop check the deadline again; a timeout or an
        // interrupted poll just tries once more.
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        ssize_t n = ::read(fd, &c, 1);
        // End of file or a read error ends the wait, and the caller gets whatever part of the line
        // had arrived.
        if (n <= 0) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}
} // namespace

WebTestServer::WebTestServer() {
    int in[2], out[2];
    // O_CLOEXEC keeps these descriptors out of the child; the copies dup2 makes on 0 and 1 do not
    // carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string python = "python3";
    std::string script = std::string(GSA_TEST_SOURCE_DIR) + "/support/web_test_server.py";
    std::string rootFlag = "--root";
    std::string root = root_.str();
    char* argv[] = {python.data(), script.data(), rootFlag.data(), root.data(), nullptr};
    const int err = ::posix_spawnp(&pid_, python.c_str(), &actions, nullptr, argv, environ);
    // Once the parent's copy of out[1] is closed below, a child that dies early shows up as end of
    // file in readLine, not as a wait of 30 seconds.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toServer_ = in[1];
    if (err != 0) {
        pid_ = -1;
        error_ = std::string("python3 could not be started: ") + std::strerror(err);
        ::close(out[0]);
        return;
    }
    const std::string line = readLine(out[0], 30);
    ::close(out[0]);
    // With exceptions turned off, an empty or broken line gives a discarded value, which is not an
    // object and takes the error path.
    auto ready = nlohmann::json::parse(line, nullptr, false);
    if (!ready.is_object()) {
        error_ = "the test server did not start: \"" + line + "\"";
        return;
    }
    httpPort_ = ready.value("http", 0);
    httpsPort_ = ready.value("https", 0);
    untrustedPort_ = ready.value("untrusted", 0);
    caFile_ = ready.value("ca", "");
}

WebTestServer::~WebTestServer() {
    if (toServer_ >= 0) ::close(toServer_); // the server ends when its input closes
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string WebTestServer::http(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + path;
}
std::string WebTestServer::https(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(httpsPort_) + path;
}
std::string WebTestServer::untrusted(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(untrustedPort_) + path;
}

void WebTestServer::serveAt(const std::string& path, const std::string& content) const {
    // Clearing first removes a rewrite of the same path, so content and rewrite do not stand side
    // by side.
    forget(path);
    root_.write("site" + path, content);
}

void WebTestServer::answerAs(const std::string& path, const std::string& target) const {
    forget(path);
    root_.write("rewrite" + path, target);
}

void WebTestServer::forget(const std::string& path) const {
    std::error_code ec;
    std::filesystem::remove(root_.path() / ("site" + path), ec);
    std::filesystem::remove(root_.path() / ("rewrite" + path), ec);
}

void WebTestServer::serveFile(const std::string& name, const std::string& content) const {
    root_.write("files/" + name, content);
}

} // namespace testing_support
