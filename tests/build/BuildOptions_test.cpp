// How the project configures outside the presets: a player's plain build does not stop on a warning
// a newer compiler adds, and BUILD_TESTING=OFF leaves the tests and benchmarks out.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(BuildOptions, APlainBuildWarnsWhereThePresetsStop) {
    testing_support::TempDir tree;
    const std::string build = (tree.path() / "build").string(), log = (tree.path() / "log").string();
    const std::string configure = "cmake -S \"" + std::string(GSA_SOURCE_ROOT) + "\" -B \"" + build +
                                  "\" -G Ninja -DBUILD_TESTING=OFF > \"" + log + "\" 2>&1";
    ASSERT_EQ(std::system(configure.c_str()), 0) << readFile(log);
    const std::string targets = "ninja -C \"" + build + "\" -t targets all > \"" + log + "\" 2>&1";
    ASSERT_EQ(std::system(targets.c_str()), 0) << readFile(log);
    const std::string all = readFile(log);
    EXPECT_NE(all.find("bin/granite-squad:"), std::string::npos);
    EXPECT_EQ(all.find("granite-tests"), std::string::npos);
    EXPECT_EQ(all.find("granite-bench"), std::string::npos);

    const std::string plain = readFile(std::filesystem::path(build) / "compile_commands.json");
    ASSERT_NE(plain.find("-Wall"), std::string::npos);
    EXPECT_EQ(plain.find("-Werror"), std::string::npos);
    // This very build came from a preset, which keeps warnings errors.
    EXPECT_NE(readFile(std::string(GSA_BUILD_ROOT) + "/compile_commands.json").find("-Werror"),
              std::string::npos);
}
