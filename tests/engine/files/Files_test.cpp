// Files in the data folder: folders with parents, whole-file writes that survive a killed writer,
// reads, and the system's error texts.
#include "support/RuntimeFixture.h"

#include "engine/files/Files.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public testing_support::RuntimeFixture {
  protected:
    std::string at(const std::string& relative) const { return (data.path() / relative).string(); }
};

TEST_F(FilesTest, TheDataFolderIsTheRuntimes) {
    EXPECT_EQ(fs::path(Files::persistentDataPath()), data.path());
    EXPECT_EQ(fs::path(Files::dataFile("icon_1.jpg")), data.path() / "icon_1.jpg");
}

TEST_F(FilesTest, FoldersAreCreatedWithTheirParents) {
    const std::string deep = at("a/b/c");
    EXPECT_FALSE(Files::isDirectory(deep));
    EXPECT_TRUE(Files::createDirectories(deep).ok());
    EXPECT_TRUE(Files::isDirectory(deep));
    EXPECT_TRUE(Files::createDirectories(deep).ok()); // already there
    ASSERT_TRUE(Files::writeAll(at("a/file"), "x"));
    auto underFile = Files::createDirectories(at("a/file/sub"));
    EXPECT_FALSE(underFile.ok());
    EXPECT_NE(underFile.error.find(std::strerror(ENOTDIR)), std::string::npos) << underFile.error;
}

TEST_F(FilesTest, FilesAndFoldersAreToldApart) {
    ASSERT_TRUE(Files::writeAll(at("f.txt"), ""));
    ASSERT_TRUE(Files::createDirectories(at("d")));
    struct Case {
        std::string path;
        bool dir, file;
    } cases[] = {{at("f.txt"), false, true},
                 {at("d"), true, false},
                 {at("missing"), false, false},
                 {"", false, false}};
    for (auto& c : cases) {
        EXPECT_EQ(Files::isDirectory(c.path), c.dir) << c.path;
        EXPECT_EQ(Files::isFile(c.path), c.file) << c.path;
    }
}

TEST_F(FilesTest, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    const std::string file = at("icon_2.jpg");
    ASSERT_TRUE(Files::writeAll(file, "an older, longer content"));
    ASSERT_TRUE(Files::writeAll(file, binary));
    auto read = Files::readAll(file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.data, binary);
    ASSERT_TRUE(Files::writeAll(file, ""));
    read = Files::readAll(file);
    EXPECT_TRUE(read.ok()); // an empty file is read, not missing
    EXPECT_EQ(read.data, "");
    int entries = 0;
    for (auto& e : fs::directory_iterator(data.path()))
        if (e.path().filename().string().starts_with("icon_2.jpg")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, FailuresCarryTheSystemsErrorText) {
    const std::string noFolder = at("nowhere/file");
    auto write = Files::writeAll(noFolder, "x");
    EXPECT_FALSE(write.ok());
    EXPECT_NE(write.error.find(std::strerror(ENOENT)), std::string::npos) << write.error;
    auto missing = Files::readAll(at("missing.jpg"));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find(std::strerror(ENOENT)), std::string::npos) << missing.error;
    ASSERT_TRUE(Files::createDirectories(at("folder")));
    auto folder = Files::readAll(at("folder"));
    EXPECT_FALSE(folder.ok());
    EXPECT_NE(folder.error.find(std::strerror(EISDIR)), std::string::npos) << folder.error;
    // A folder where the file should go cannot be replaced by it.
    EXPECT_FALSE(Files::writeAll(at("folder"), "x").ok());
    EXPECT_TRUE(Files::isDirectory(at("folder")));
}

// A writer killed at a random moment leaves the old file or the new one whole, never part of one.
TEST_F(FilesTest, AKilledWriterNeverLeavesAPartialFile) {
    const std::string file = at("cache.bin");
    const std::string a(4 << 20, 'a'), b(4 << 20, 'b');
    ASSERT_TRUE(Files::writeAll(file, a));
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                Files::writeAll(file, i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 9 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        auto read = Files::readAll(file);
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.data.size(), a.size()) << "round " << round;
        EXPECT_TRUE(read.data == a || read.data == b) << "round " << round;
    }
}

// A writer killed mid-write leaves its temporary file; a later start removes those of writers that
// are gone, and keeps the files of a running writer and every other file.
TEST_F(FilesTest, PartialFilesOfKilledWritersAreRemoved) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0); // its id now names no process
    const std::string g = std::to_string(gone), self = std::to_string(::getpid());
    const std::vector<std::pair<std::string, bool>> files = {
        {"icon_1.jpg.part-" + g + "-1", true},
        {"fg_l_2.jpg.part-" + g + "-17", true},
        {"icon_2.jpg.part-" + self + "-3", false}, // this game's own write in progress
        {"icon_3.jpg.part-1-2", false},            // a running process's
        {"icon_1.jpg", false},
        {"notes.part-x-1", false},
        {"icon_2.jpg.part-" + g, false},
    };
    for (const auto& [name, stale] : files) ASSERT_TRUE(Files::writeAll(at(name), "bytes")) << name;
    EXPECT_EQ(Files::removeStalePartials(data.str()), 2);
    for (const auto& [name, stale] : files) EXPECT_EQ(Files::isFile(at(name)), !stale) << name;
}

} // namespace
