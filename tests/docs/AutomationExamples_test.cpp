// Every example block of docs/automation.md runs as written: each block of driver commands is one
// session of the game under the driver, and every answer is ok, every `get` finds its object, and an
// answer with a "->" line under it carries those members. A block that is a command line runs too.
#include "engine/render/XvfbServer.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Block {
    int line = 0; // where it starts in the page
    std::vector<std::string> lines;
};

// The indented blocks of a Markdown page.
std::vector<Block> exampleBlocks(const fs::path& page) {
    std::ifstream in(page);
    std::vector<Block> out;
    Block cur;
    std::string l;
    for (int no = 1; std::getline(in, l); ++no) {
        if (l.rfind("    ", 0) == 0) {
            if (cur.lines.empty()) cur.line = no;
            cur.lines.push_back(l.substr(4));
        } else if (!cur.lines.empty()) {
            out.push_back(cur);
            cur = {};
        }
    }
    if (!cur.lines.empty()) out.push_back(cur);
    return out;
}

bool isSession(const Block& b) {
    for (const auto& l : b.lines)
        if (l.rfind("{\"cmd\"", 0) != 0 && l.rfind("->", 0) != 0) return false;
    return true;
}

// A command line to run: starts with the program's name and names no placeholder ("[--flag]").
bool isCommandLine(const Block& b) {
    return b.lines[0].rfind("granite-squad ", 0) == 0 && b.lines[0].find('[') == std::string::npos;
}

// Splits a shell line into words (no quoting beyond double quotes, which the page uses).
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(w);
            w.clear();
            any = false;
        } else {
            w += c;
            any = true;
        }
    }
    if (any) out.push_back(w);
    return out;
}

const fs::path kPage = fs::path(GSA_TEST_SOURCE_DIR).parent_path() / "docs" / "automation.md";

TEST(AutomationExamples, EveryDriverSessionOfThePageRunsAsWritten) {
    size_t sessions = 0;
    for (const Block& b : exampleBlocks(kPage)) {
        if (!isSession(b)) continue;
        ++sessions;
        SCOPED_TRACE("docs/automation.md:" + std::to_string(b.line));
        std::vector<json> commands;
        std::vector<json> expected; // the "->" answer of each command, or null
        for (const auto& l : b.lines) {
            if (l.rfind("->", 0) == 0) {
                ASSERT_FALSE(commands.empty()) << "an answer before any command";
                expected.back() = json::parse(l.substr(2));
            } else {
                commands.push_back(json::parse(l));
                expected.emplace_back(nullptr);
            }
        }
        std::string input;
        for (const auto& c : commands)
            input += c.dump() + "\n";
        testing_support::TempDir data;
        const auto run = testing_support::runGameBinary({"--headless", "--drive", "--data-dir", data.str()},
                                                        {.input = input});
        std::istringstream answers(run.out);
        std::string line;
        for (size_t i = 0; i < commands.size(); ++i) {
            ASSERT_TRUE(std::getline(answers, line)) << "no answer to " << commands[i].dump() << "\n" << run.err;
            const json a = json::parse(line);
            EXPECT_TRUE(a.value("ok", false)) << commands[i].dump() << " -> " << line;
            if (commands[i]["cmd"] == "get") {
                EXPECT_TRUE(a.value("exists", false)) << commands[i].dump();
            }
            if (!expected[i].is_null()) {
                for (const auto& [k, v] : expected[i].items())
                    EXPECT_EQ(a.value(k, json()), v) << commands[i].dump() << " -> " << line << " member " << k;
            }
        }
    }
    EXPECT_GT(sessions, 0u);
}

TEST(AutomationExamples, EveryCommandLineOfThePageRunsAsWritten) {
    testing_support::XvfbServer xvfb;
    if (!xvfb.start()) GTEST_SKIP() << "no Xvfb to show a window on";
    for (const Block& b : exampleBlocks(kPage)) {
        if (!isCommandLine(b)) continue;
        SCOPED_TRACE("docs/automation.md:" + std::to_string(b.line));
        std::string text;
        for (const auto& l : b.lines)
            text += (l.size() && l.back() == '\\' ? l.substr(0, l.size() - 1) : l) + " ";
        std::vector<std::string> args = words(text);
        args.erase(args.begin()); // the program
        // Relative paths land in a folder of the test's own.
        testing_support::TempDir cwd;
        const fs::path before = fs::current_path();
        fs::current_path(cwd.path());
        const auto run = testing_support::runGameBinary(args);
        fs::current_path(before);
        EXPECT_EQ(run.exitCode, 0) << text << "\n" << run.err;
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--screenshot") {
                EXPECT_TRUE(fs::is_regular_file(cwd.path() / args[i + 1])) << args[i + 1];
            }
    }
}

} // namespace
