// libFuzzer target for the scene loader. An input is a scene file and up to two template files,
// separated by lines "----": the scene is loaded as "Fuzz", the templates are "T" and "U". Whatever
// the text, the load either succeeds (and the scene runs a frame) or fails with an error line and
// keeps the previous scene; it never crashes, stalls or exhausts memory.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path g_dir;
engine::Runtime* g_runtime = nullptr;

void writeFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The next part of the input up to a "----" line (or the end).
std::string_view nextPart(std::string_view& rest) {
    static constexpr std::string_view kSeparator = "\n----\n";
    const size_t at = rest.find(kSeparator);
    std::string_view part = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kSeparator.size());
    return part;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gsa-scene-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_dir = pattern;
    std::filesystem::create_directories(g_dir / "scenes" / "templates");
    std::filesystem::create_directories(g_dir / "data");
    writeFile(g_dir / "scenes" / "Start.json", R"({"objects":[{"name":"Start"}]})");
    engine::Log::setEcho(false);
    engine::RuntimeOptions o;
    o.dataDir = (g_dir / "data").string();
    o.assetsDir = g_dir.string();
    o.seed = 1;
    g_runtime = new engine::Runtime(o);
    g_runtime->sceneManager().load("Start");
    std::atexit([] { std::filesystem::remove_all(g_dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view sceneText = nextPart(rest);
    const std::string_view t = nextPart(rest);
    const std::string_view u = nextPart(rest);
    writeFile(g_dir / "scenes" / "Fuzz.json", sceneText);
    writeFile(g_dir / "scenes" / "templates" / "T.json", t);
    writeFile(g_dir / "scenes" / "templates" / "U.json", u);
    engine::forgetTemplates();

    engine::Runtime& rt = *g_runtime;
    if (rt.sceneManager().load("Fuzz")) {
        rt.tick(1.0 / 60);
        rt.tick(1.0 / 60);
    } else if (rt.activeScene().name() != "Start" && rt.activeScene().name() != "Fuzz") {
        std::abort(); // a failed load must keep the previous scene
    }
    engine::Time::setTimeScale(1);
    engine::Log::drain();
    return 0;
}
