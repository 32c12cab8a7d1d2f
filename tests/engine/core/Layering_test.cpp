// Each layer includes only from itself and the layers below: the engine core from nothing else of
// the engine (input, prefs and scenes register with it), the engine from no package or game code,
// the packages from no game code, the game from nothing of the application. Inside the layers, the
// folders (engine/ui, packages/shooter, game/ads, ...) depend on each other one way: no folder
// reaches itself again through the includes of others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each source file (by its path from the project's root) with the project headers it includes.
using Sources = std::map<std::string, std::vector<std::string>>;

bool isOurs(const std::string& include) {
    return include.starts_with("engine/") || include.starts_with("packages/") || include.starts_with("game/") ||
           include.starts_with("app/");
}

std::vector<std::string> includesOf(const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include) && isOurs(m[1])) out.push_back(m[1]);
    return out;
}

// The headers and sources under the layers' folders; other includes (a file's own folder by a
// relative name, or a library) are left out.
Sources readSources(const fs::path& root, std::initializer_list<const char*> layers) {
    Sources out;
    for (const char* layer : layers)
        for (const auto& e : fs::recursive_directory_iterator(root / layer)) {
            const auto ext = e.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            out[fs::relative(e.path(), root).generic_string()] = includesOf(e.path());
        }
    return out;
}

const fs::path& projectRoot() {
    static const fs::path root = fs::path(GSA_TEST_SOURCE_DIR).parent_path();
    return root;
}

const Sources& projectSources() {
    static const Sources s = readSources(projectRoot(), {"engine", "packages", "game"});
    return s;
}

// A file's folder: its layer and the folder inside it ("engine/ui" of "engine/ui/Text.h").
std::string folderOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? first : path.find('/', first + 1);
    return second == std::string::npos ? path : path.substr(0, second);
}

// Whether a file lies under a folder ("game/ads") or is one of a file pair's halves
// ("game/promotion/MoreGames" for MoreGames.h and MoreGames.cpp).
bool under(const std::string& path, const std::string& place) {
    return path.starts_with(place) && path.size() > place.size() &&
           (path[place.size()] == '/' || path[place.size()] == '.');
}

// Whether something under `a` includes something under `b` and something under `b` includes
// something under `a`.
bool tied(const Sources& sources, const std::string& a, const std::string& b) {
    auto includes = [&](const std::string& from, const std::string& to) {
        for (const auto& [file, headers] : sources)
            if (under(file, from))
                for (const std::string& h : headers)
                    if (under(h, to)) return true;
        return false;
    };
    return includes(a, b) && includes(b, a);
}

using Tie = std::pair<std::string, std::string>;

// Folders that depend on each other, each group with the includes that tie it.
struct Circle {
    std::set<std::string> folders;
    std::string why; // "A -> B: file includes header; ..."
};

// The groups of folders that reach each other through their includes, leaving out the arrows of
// the tolerated ties between two folders.
std::vector<Circle> folderCircles(const Sources& sources, const std::vector<Tie>& tolerated) {
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> arrows;
    std::set<std::string> folders;
    for (const auto& [file, headers] : sources)
        for (const std::string& h : headers) {
            const std::string from = folderOf(file), to = folderOf(h);
            if (from == to) continue;
            bool skip = false;
            for (const auto& [a, b] : tolerated)
                skip = skip || (from == a && to == b) || (from == b && to == a);
            if (skip) continue;
            arrows[{from, to}].push_back(file + " includes " + h);
            folders.insert(from);
            folders.insert(to);
        }
    // What each folder reaches, directly or through others.
    std::map<std::string, std::set<std::string>> reach;
    for (const std::string& start : folders) {
        std::vector<std::string> todo{start};
        std::set<std::string>& seen = reach[start];
        while (!todo.empty()) {
            const std::string at = todo.back();
            todo.pop_back();
            for (const auto& [arrow, files] : arrows)
                if (arrow.first == at && seen.insert(arrow.second).second) todo.push_back(arrow.second);
        }
    }
    std::vector<Circle> out;
    std::set<std::string> placed;
    for (const std::string& f : folders) {
        if (!reach[f].contains(f) || placed.contains(f)) continue;
        Circle c;
        for (const std::string& g : reach[f])
            if (reach[g].contains(f)) c.folders.insert(g);
        for (const auto& [arrow, files] : arrows)
            if (c.folders.contains(arrow.first) && c.folders.contains(arrow.second)) {
                c.why += arrow.first + " -> " + arrow.second + ":";
                for (const std::string& line : files)
                    c.why += "\n    " + line;
                c.why += "\n";
            }
        placed.insert(c.folders.begin(), c.folders.end());
        out.push_back(std::move(c));
    }
    return out;
}

// Ties the game still has, to be removed: each boundary is to point one way. The folder check leaves
// the arrows of a tie between two folders out; the last entry is two files of one folder that
// include each other. Each entry fails the test once its tie is gone, so the list leaves with it.
const std::vector<Tie> kKnownTies = {
    {"game/ads", "game/mission"},
    {"game/ads", "game/frontend"},
    {"game/frontend", "game/promotion"},
    {"game/promotion/CheckForUpdate", "game/promotion/MoreGames"},
};

TEST(Layering, NoLayerIncludesFromAboveIt) {
    struct Rule {
        const char* folder;
        std::vector<std::string> allowed; // include prefixes of the project's own headers
    } rules[] = {
        {"engine/core/", {"engine/core/"}},
        {"engine/", {"engine/"}},
        {"packages/", {"engine/", "packages/"}},
        {"game/", {"engine/", "packages/", "game/"}},
    };
    for (const Rule& r : rules) {
        size_t files = 0;
        for (const auto& [file, headers] : projectSources()) {
            if (!file.starts_with(r.folder)) continue;
            ++files;
            for (const std::string& inc : headers) {
                bool ok = false;
                for (const auto& a : r.allowed)
                    ok = ok || inc.starts_with(a);
                EXPECT_TRUE(ok) << file << " includes " << inc;
            }
        }
        EXPECT_GT(files, 0u) << r.folder;
    }
}

TEST(Layering, FoldersDependOneWay) {
    for (const Circle& c : folderCircles(projectSources(), kKnownTies)) {
        std::string names;
        for (const std::string& f : c.folders)
            names += (names.empty() ? "" : ", ") + f;
        ADD_FAILURE() << "These folders depend on each other: " << names << "\n" << c.why;
    }
}

TEST(Layering, KnownTiesAreStillThere) {
    for (const auto& [a, b] : kKnownTies)
        EXPECT_TRUE(tied(projectSources(), a, b))
            << a << " and " << b << " no longer depend on each other: take them off the known ties";
}

// The check itself, on small made-up sources.
TEST(Layering, FolderCheckFindsEveryCircleAndOnlyThose) {
    struct Case {
        const char* name;
        Sources sources;
        std::vector<Tie> tolerated;
        std::vector<std::set<std::string>> circles;
        std::vector<std::string> named; // lines the message must hold
    } cases[] = {
        {"two folders both ways",
         {{"engine/a/A.cpp", {"engine/b/B.h"}}, {"engine/b/B.cpp", {"engine/a/A.h"}}},
         {},
         {{"engine/a", "engine/b"}},
         {"engine/a/A.cpp includes engine/b/B.h", "engine/b/B.cpp includes engine/a/A.h"}},
        {"a circle through three folders",
         {{"engine/a/A.cpp", {"engine/b/B.h"}},
          {"engine/b/B.cpp", {"packages/c/C.h"}},
          {"packages/c/C.cpp", {"engine/a/A.h"}}},
         {},
         {{"engine/a", "engine/b", "packages/c"}},
         {"packages/c -> engine/a:\n    packages/c/C.cpp includes engine/a/A.h"}},
        {"one way, also through a third folder",
         {{"game/a/A.cpp", {"game/b/B.h", "engine/c/C.h"}}, {"game/b/B.cpp", {"engine/c/C.h"}}},
         {},
         {},
         {}},
        {"files of one folder both ways",
         {{"engine/a/A.cpp", {"engine/a/B.h"}}, {"engine/a/B.cpp", {"engine/a/A.h"}}},
         {},
         {},
         {}},
        {"two separate circles",
         {{"game/a/A.cpp", {"game/b/B.h"}},
          {"game/b/B.cpp", {"game/a/A.h"}},
          {"game/c/C.cpp", {"game/d/D.h"}},
          {"game/d/D.cpp", {"game/c/C.h"}}},
         {},
         {{"game/a", "game/b"}, {"game/c", "game/d"}},
         {}},
        {"a tolerated tie",
         {{"game/a/A.cpp", {"game/b/B.h"}}, {"game/b/B.cpp", {"game/a/A.h"}}},
         {{"game/b", "game/a"}},
         {},
         {}},
        {"a tolerated tie hides no other circle of its folders",
         {{"game/a/A.cpp", {"game/b/B.h", "game/c/C.h"}},
          {"game/b/B.cpp", {"game/a/A.h"}},
          {"game/c/C.cpp", {"game/a/A.h"}}},
         {{"game/a", "game/b"}},
         {{"game/a", "game/c"}},
         {"game/c/C.cpp includes game/a/A.h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = folderCircles(c.sources, c.tolerated);
        std::vector<std::set<std::string>> folders;
        std::string why;
        for (const Circle& circle : found) {
            folders.push_back(circle.folders);
            why += circle.why;
        }
        EXPECT_EQ(folders, c.circles);
        for (const std::string& line : c.named)
            EXPECT_NE(why.find(line), std::string::npos) << line << "\nin:\n" << why;
    }
}

TEST(Layering, TiesAreFoundBetweenFoldersAndBetweenFilePairs) {
    const Sources sources = {
        {"game/a/One.cpp", {"game/b/Two.h"}},      {"game/b/Two.cpp", {"game/a/One.h"}},
        {"game/a/Three.cpp", {"game/a/OneMore.h"}}, {"game/a/OneMore.cpp", {"game/a/Three.h"}},
        {"game/c/Four.cpp", {"game/a/One.h"}},
    };
    const struct {
        const char* a;
        const char* b;
        bool tied;
    } cases[] = {
        {"game/a", "game/b", true},
        {"game/b", "game/a", true},
        {"game/a", "game/c", false}, // one way only
        {"game/a/One", "game/b/Two", true},
        {"game/a/Three", "game/a/OneMore", true},
        {"game/a/Three", "game/a/One", false}, // a file pair's name is not a prefix of another's
        {"game/a/On", "game/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tied(sources, c.a, c.b), c.tied) << c.a << " and " << c.b;
}

} // namespace
