#pragma once
// Starts a private X server (Xvfb) on a free display for tests and benchmarks that need a real
// window, and points DISPLAY at it with Mesa's software renderer. Stops it when it goes.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

class XvfbServer {
  public:
    static bool installed() {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) return true;
        return false;
    }

    // Tries displays until one starts; false when none does.
    bool start(int width = 1280, int height = 720) {
        if (!installed()) return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int display = 200 + static_cast<int>((getpid() * 7 + attempt * 13) % 700);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock"))
                continue;
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string name = ":" + std::to_string(display);
            const pid_t parent = getpid();
            pid_t pid = fork();
            if (pid == 0) {
                setpgid(0, 0);
                // A test killed before its destructor runs must not leave the server behind.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (getppid() != parent) _exit(127);
                freopen("/dev/null", "w", stdout);
                freopen("/dev/null", "w", stderr);
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                       nullptr);
                _exit(127);
            }
            if (pid < 0) return false;
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists(socket)) {
                    pid_ = pid;
                    setenv("DISPLAY", name.c_str(), 1);
                    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
                    return true;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break; // it failed: try another display
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        return false;
    }

    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            unsetenv("DISPLAY");
        }
    }

  private:
    pid_t pid_ = -1;
};

} // namespace testing_support
