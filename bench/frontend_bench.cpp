// The menu scene built and its first frame run, and the game's cold start as a whole process.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; the cold start passes it on so the child gets the
// same environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path freshDataDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by an earlier run may have this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The menu as the splash leaves it: the run's singletons exist, then "Menu" replaces the scene.
void BM_MenuLoad(benchmark::State& state) {
    engine::Log::setEcho(false);
    const fs::path data = freshDataDir("gsa-menu-bench");
    {
        // The inner scope destroys the runtime before the data folder is removed.
        engine::RuntimeOptions o;
        o.dataDir = data.string();
        engine::Runtime rt(o);
        // Loaded and ticked once outside the timing, so the passes measure only the menu and its
        // first frame.
        rt.sceneManager().load("Splash");
        rt.tick(1.0 / 60);
        for (auto _ : state) {
            rt.sceneManager().load("Menu");
            rt.tick(1.0 / 60);
        }
    }
    fs::remove_all(data);
}
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMillisecond);

// `granite-squad --headless --frames 1` from process start to its exit after the splash's first
// frame, on a fresh install.
void BM_ColdStartOneFrame(benchmark::State& state) {
    // Looks for the game beside the benchmark's own executable, whatever the working directory;
    // /proc/self/exe ties this to Linux.
    const fs::path exe = fs::canonical("/proc/self/exe").parent_path() / "granite-squad";
    const fs::path data = freshDataDir("gsa-cold-start");
    // Named strings, because argv below holds pointers into them until the child is started.
    const std::string exeText = exe.string(), dataText = data.string();
    for (auto _ : state) {
        // Emptied on every pass, or later starts would find what the first one saved. This falls
        // inside the timed loop.
        fs::remove_all(data);
        fs::create_directories(data);
        std::vector<char*> argv{const_cast<char*>(exeText.c_str()),
                                const_cast<char*>("--headless"),
                                const_cast<char*>("--frames"),
                                const_cast<char*>("1"),
                                const_cast<char*>("--data-dir"),
                                const_cast<char*>(dataText.c_str()),
                                nullptr};
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        // Keeps the child's output out of the benchmark report.
        posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&io, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, exeText.c_str(), &io, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("granite-squad could not be started");
            break;
        }
        posix_spawn_file_actions_destroy(&io);
        int status = 0;
        // Waiting makes the pass last until the child exits, and also reaps it.
        waitpid(pid, &status, 0);
        // The exit code means something only after a normal exit, so that is tested first; a child
        // ended by a signal counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("granite-squad failed");
            break;
        }
    }
    fs::remove_all(data);
}
// Real time is needed because the work happens in the child, whose processor time is not the
// benchmark's own.
BENCHMARK(BM_ColdStartOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
