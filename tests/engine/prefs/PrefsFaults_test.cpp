// The preference store when the disk lets it down: nothing set is acknowledged and then lost
// without a word, and a damaged store never stops the game.
#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t errorLines(const LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) ++n;
    return n;
}

// Folder permissions bind root only through its effective user: tests started as root drop to an
// unprivileged one while this lives.
class Unprivileged {
  public:
    Unprivileged() {
        if (::geteuid() == 0) dropped_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~Unprivileged() {
        if (dropped_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }

    // Gives a folder to the user the test runs as, so it may write there.
    static void hand(const fs::path& folder) {
        if (::geteuid() == 0) (void)::chown(folder.c_str(), 65534, 65534);
    }

  private:
    bool dropped_ = false;
};

// Keeps files from growing past `bytes` while it lives, as a full disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

class PrefsFaults : public testing::Test {
  protected:
    void SetUp() override { engine::Log::setEcho(false); }
    fs::path store() const { return dir.path() / "prefs.sqlite"; }
    testing_support::TempDir dir;
};

} // namespace

TEST(PrefsUnreadable, AStoreThatCannotBeOpenedOrReadIsMovedAsideAndAFreshOneMade) {
    engine::Log::setEcho(false);
    struct Case {
        const char* what;
        bool lockedAway; // no permission to read it at all
    };
    for (const Case c : {Case{"not a database", false}, Case{"not readable", true}}) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const std::string garbage(9000, '\x5a');
        dir.write("prefs.sqlite", garbage);
        if (c.lockedAway) fs::permissions(dir.path() / "prefs.sqlite", fs::perms::none);
        Unprivileged::hand(dir.path());
        LogCapture log;
        {
            Unprivileged asPlayer;
            Prefs p(dir.str());
            EXPECT_FALSE(p.inMemory());
            EXPECT_EQ(errorLines(log, "could not be read"), 1u);
            EXPECT_TRUE(p.setInt("GameCash", 250).ok());
        }
        // The old bytes are kept beside the new store, never deleted.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("prefs.sqlite.unreadable-"))
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        fs::permissions(aside[0], fs::perms::owner_read);
        EXPECT_EQ(readFile(aside[0]), garbage);
        EXPECT_THAT(log.lines().front().text, HasSubstr(aside[0].string()));
        Prefs again(dir.str());
        EXPECT_EQ(again.getInt("GameCash"), 250);
    }
}

TEST_F(PrefsFaults, AStoreThatCannotBeWrittenGoesOnInMemoryAndSaysSoOnce) {
    {
        Prefs p(dir.str());
        p.setInt("GameCash", 900);
        p.setString("LevelToPlay", "04");
    }
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(store(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LogCapture log;
    {
        Unprivileged asPlayer;
        Prefs p(dir.str());
        ASSERT_TRUE(p.inMemory());
        // What the store held is there for this run; new values are kept, and every set says it
        // was not saved.
        EXPECT_EQ(p.getInt("GameCash"), 900);
        EXPECT_EQ(p.getString("LevelToPlay"), "04");
        const auto first = p.setInt("GameCash", 1000);
        EXPECT_FALSE(first.ok());
        EXPECT_THAT(first.error, HasSubstr("not saved"));
        EXPECT_FALSE(p.setFloat("GlobalVolume", 0.5f).ok());
        EXPECT_EQ(p.getInt("GameCash"), 1000);
        EXPECT_EQ(errorLines(log, "Nothing will be saved"), 1u);
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(store(), fs::perms::owner_read | fs::perms::owner_write);
    Prefs after(dir.str());
    EXPECT_EQ(after.getInt("GameCash"), 900);
    EXPECT_FALSE(after.hasKey("GlobalVolume"));
}

// A game killed after a save leaves that save in the write-ahead log; a later start on a folder that
// cannot be written still reads it, not the older value in the main file.
TEST_F(PrefsFaults, AStoreThatCannotBeWrittenIsReadWithItsWriteAheadLog) {
    {
        Prefs p(dir.str());
        p.setInt("GameCash", 100); // checkpointed into the file when the store closes
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs p(dir.str());
        p.setInt("GameCash", 900);
        ::raise(SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(fs::exists(store().string() + "-wal"));
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir.path(), readOnly);
    {
        Unprivileged asPlayer;
        Prefs p(dir.str());
        ASSERT_TRUE(p.inMemory());
        EXPECT_EQ(p.getInt("GameCash"), 900);
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
}

TEST_F(PrefsFaults, AStoreDeletedWhileRunningIsMadeAgainWithEveryValue) {
    LogCapture log;
    {
        Prefs p(dir.str());
        p.setInt("GameCash", 300);
        p.setString("LevelToPlay", "02");
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(store().string() + suffix);
        EXPECT_TRUE(p.setInt("TotalKills", 12).ok());
        EXPECT_EQ(errorLines(log, "was deleted"), 1u);
        EXPECT_TRUE(fs::exists(store()));
        // The whole data folder going is noticed the same way.
        fs::remove_all(dir.path());
        EXPECT_TRUE(p.setInt("TotalKills", 13).ok());
    }
    Prefs again(dir.str());
    EXPECT_EQ(again.getInt("GameCash"), 300);
    EXPECT_EQ(again.getString("LevelToPlay"), "02");
    EXPECT_EQ(again.getInt("TotalKills"), 13);
}

TEST_F(PrefsFaults, AWriteTheDiskRefusesIsAnErrorAndTheOldValueStays) {
    {
        Prefs p(dir.str());
        p.setString("Note", "short");
        LogCapture log;
        {
            FileSizeLimit full(64 * 1024);
            const auto done = p.setString("Note", std::string(1 << 20, 'n'));
            EXPECT_FALSE(done.ok());
            EXPECT_THAT(done.error, HasSubstr("not saved"));
        }
        EXPECT_EQ(errorLines(log, "Preference \"Note\" not saved"), 1u);
        EXPECT_EQ(p.getString("Note"), "short");
        EXPECT_TRUE(p.setInt("After", 1).ok()); // room again
    }
    Prefs again(dir.str());
    EXPECT_EQ(again.getString("Note"), "short");
    EXPECT_EQ(again.getInt("After"), 1);
}

TEST_F(PrefsFaults, AFolderThatIsNoFolderCannotBeUsed) {
    dir.write("taken", "a file where the folder should be");
    Prefs p((dir.path() / "taken").string());
    EXPECT_THAT(p.folderError(), HasSubstr("taken"));
    EXPECT_TRUE(p.inMemory());
    EXPECT_FALSE(p.setInt("GameCash", 1).ok());
}

TEST(PrefsFolder, WithoutAFolderTheStoreLivesInATemporaryOneRemovedAfterwards) {
    engine::Log::setEcho(false);
    const std::string player = engine::playerDataFolder();
    std::string used;
    {
        engine::Runtime rt; // as tests make them
        used = rt.prefs().dataDir();
        EXPECT_TRUE(rt.prefs().setInt("GameCash", 5).ok());
        EXPECT_TRUE(fs::exists(rt.prefs().file()));
    }
    EXPECT_FALSE(used.empty());
    EXPECT_NE(fs::path(used), fs::path(player));
    EXPECT_FALSE(fs::exists(used));
}
