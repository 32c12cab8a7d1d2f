// Each layer includes only from itself and the layers below: the engine core from nothing else of
// the engine (input, prefs and scenes register with it), the engine from no package or game code,
// the packages from no game code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> includesOf(const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include)) out.push_back(m[1]);
    return out;
}

TEST(Layering, NoLayerIncludesFromAboveIt) {
    const fs::path root = fs::path(GSA_TEST_SOURCE_DIR).parent_path();
    struct Rule {
        const char* folder;
        std::vector<std::string> allowed; // include prefixes of the project's own headers
    } rules[] = {
        {"engine/core", {"engine/core/"}},
        {"engine", {"engine/"}},
        {"packages", {"engine/", "packages/"}},
    };
    for (const Rule& r : rules) {
        size_t files = 0;
        for (const auto& e : fs::recursive_directory_iterator(root / r.folder)) {
            const auto ext = e.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            for (const std::string& inc : includesOf(e.path())) {
                const bool ours = inc.starts_with("engine/") || inc.starts_with("packages/") ||
                                  inc.starts_with("game/") || inc.starts_with("app/");
                if (!ours) continue; // the file's own folder by relative name, or a library
                bool ok = false;
                for (const auto& a : r.allowed)
                    ok = ok || inc.starts_with(a);
                EXPECT_TRUE(ok) << fs::relative(e.path(), root).string() << " includes " << inc;
            }
        }
        EXPECT_GT(files, 0u) << r.folder;
    }
}

} // namespace
