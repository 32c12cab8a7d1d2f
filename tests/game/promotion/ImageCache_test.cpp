// The image cache: downloads saved as received (into folders made on the way), saves that fail
// without harming the old file, and the two readers' outcomes with their log levels.
#include "PromotionFixture.h"

#include "game/promotion/MoreGames.h"

#include <sys/resource.h>

#include <csignal>

using namespace promotion_testing;
using engine::LogLevel;

namespace {

using ImageCache = PromotionTest;

// These tests run the fetcher's DownloadImage against the local test server, then compare the file
// on disk, the slot's link preference and the captured log. Nothing arrives without frames, so
// each download is followed by a wait that ticks the game. The last test hands the same paths to
// both LoadImage readers, the panel's and the promotion's, and compares results, levels and line
// counts. A LogCapture has to exist before the action whose lines it is to hold.
TEST_F(ImageCache, ADownloadIsSavedAsReceivedIntoFoldersMadeOnTheWayAndRecordsTheSlotsLink) {
    std::string body;
    // Since 31 is odd, the low byte of i * 31 runs through all 256 values, starting with a zero
    // byte. A save that stopped at a zero or converted line ends would not compare equal.
    for (int i = 0; i < 5000; ++i)
        body.push_back(static_cast<char>(i * 31));
    server->serveAt("/art/raw.bin", body);
    const std::string path = data.str() + "/fresh/deeper/icon_2.jpg";
    engine::LogCapture log;
    CheckForUpdate::instance->DownloadImage(server->https("/art/raw.bin"), path, 2,
                                            "https://play.example.com/b");
    ASSERT_TRUE(settle());
    auto saved = engine::Files::readAll(path);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.data, body);
    EXPECT_EQ(engine::Prefs::GetString("GameAdAppUrl_2"), "https://play.example.com/b");
    EXPECT_TRUE(log.contains(LogLevel::Info, "Success"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "Saved Data to: " + shown(path)));
    EXPECT_EQ(shown(path).find('/'), std::string::npos);
}

TEST_F(ImageCache, AFailedSaveLeavesTheOldFileWholeAndTheLinkUnwritten) {
    const std::string path = engine::Files::dataFile("icon_1.jpg");
    ASSERT_TRUE(engine::Files::writeAll(path, "the old icon, whole"));
    server->serveAt("/art/big.bin", std::string(300000, 'n'));
    // A plain request first shows that the server delivers this body without error, so the failure
    // further down can only come from saving.
    auto request = engine::WebRequest::get(server->https("/art/big.bin"));
    ASSERT_TRUE(runUntil([&] { return request->done(); }));
    ASSERT_EQ(request->error(), "");

    // Files may grow to 100 KiB only, so writing the new image fails part-way.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write return an error
    // instead, so this must come before the limit is lowered.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit drops, so it can be raised again afterwards. Of the 300000 bytes, 102400
    // fit, which makes the write break off in the middle.
    small.rlim_cur = 100 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::LogCapture log;
    CheckForUpdate::instance->DownloadImage(server->https("/art/big.bin"), path, 1,
                                            "https://play.example.com/a");
    // "Success" tells of the download, not of the save, so it appears here too. The outcome is
    // kept in a variable because an ASSERT at this point would return with the file limit still in
    // force.
    const bool landed = runUntil([&] { return log.contains(LogLevel::Info, "Success"); });
    frames(1);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(landed);

    EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed To Save Data to: " + shown(path)));
    bool reason = false;
    // "Error: " is 7 characters long, so a longer line must carry a reason. Its wording is left
    // open.
    for (const auto& l : log.lines())
        reason |= l.level == LogLevel::Warning && l.text.starts_with("Error: ") && l.text.size() > 7;
    EXPECT_TRUE(reason);
    EXPECT_FALSE(log.contains(LogLevel::Info, "Saved Data to: " + shown(path)));
    EXPECT_EQ(cached("icon_1.jpg"), "the old icon, whole");
    // The link belongs to the new picture. Written now, it would send a tap on the old icon to
    // another game.
    EXPECT_FALSE(engine::Prefs::HasKey("GameAdAppUrl_1"));
    // Nothing is left beside it either.
    size_t files = 0;
    // Counting by prefix also catches a leftover such as icon_1.jpg.tmp. The one match allowed is
    // the old icon.
    for (auto& e : std::filesystem::directory_iterator(data.path()))
        files += e.path().filename().string().starts_with("icon_1.jpg");
    EXPECT_EQ(files, 1u);
}

TEST_F(ImageCache, TheReadersOutcomesAndTheirLevels) {
    ASSERT_TRUE(rt->sceneManager().load("Plain"));
    engine::Files::writeAll(engine::Files::dataFile("empty.jpg"), "");
    engine::Files::writeAll(engine::Files::dataFile("some.jpg"), "bytes");
    auto* panel = engine::GameObject::create("Panel")->addComponent<MoreGames>();
    // An empty file is a successful read with the result "", which differs from nullopt, the
    // result of a failed read.
    const struct {
        std::string path;
        std::optional<std::string> result;
        LogLevel level;
        std::vector<std::string> lines; // the panel's reader; the promotion's writes the same but no "Loaded"
    } cases[] = {
        {data.str() + "/missing-folder/icon_1.jpg",
         std::nullopt,
         LogLevel::Warning,
         {"Directory does not exist"}},
        {engine::Files::dataFile("icon_9.jpg"), std::nullopt, LogLevel::Info, {"File does not exist"}},
        {engine::Files::dataFile("empty.jpg"),
         "",
         LogLevel::Info,
         {"Loaded Data from: " + shown(engine::Files::dataFile("empty.jpg"))}},
        {engine::Files::dataFile("some.jpg"),
         "bytes",
         LogLevel::Info,
         {"Loaded Data from: " + shown(engine::Files::dataFile("some.jpg"))}},
        // A regular file that cannot be read from its start.
        {"/proc/self/mem", std::nullopt, LogLevel::Warning, {"Failed To Load Data from: \\proc\\self\\mem"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        EXPECT_EQ(panel->LoadImage(c.path), c.result);
        for (const auto& line : c.lines)
            EXPECT_TRUE(log.contains(c.level, line)) << line;
        // The unreadable file gives two lines in a fixed order, the failure and then its reason.
        // The other cases give a single line.
        if (c.path == "/proc/self/mem") {
            ASSERT_EQ(log.lines().size(), 2u);
            EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
            EXPECT_TRUE(log.lines()[1].text.starts_with("Error: "));
        } else {
            EXPECT_EQ(log.lines().size(), 1u);
        }
        // The second reader's lines are counted from zero.
        log.clear();
        EXPECT_EQ(CrossPromotion::instance->LoadImage(c.path), c.result);
        for (const auto& l : log.lines())
            EXPECT_FALSE(l.text.starts_with("Loaded Data from: "));
        // The optional is tested for having a value, so the empty file counts as read and expects
        // 0 lines. The unreadable file expects 2, a missing file or folder 1.
        EXPECT_EQ(log.lines().size(), c.result ? 0u : c.path == "/proc/self/mem" ? 2u : 1u);
    }
}

} // namespace
