// The catalogue fetch and the selection against a real local HTTPS server: which games are chosen,
// when images are requested, what lands in the cache and the keys, and every way the download or
// the text can go wrong.
#include "PromotionFixture.h"
#include "support/ClosedPort.h"

#include "game/promotion/PrefabsValues.h"

using namespace promotion_testing;
using engine::LogLevel;
using engine::Prefs;
using nlohmann::json;

namespace {

// Three kinds of picture for each of three slots, which is everything a full selection writes to
// the cache. The tests use the list both to check that nothing is there and to clear files between
// table cases.
const char* kNine[] = {"icon_1.jpg", "icon_2.jpg", "icon_3.jpg", "fg_l_1.jpg", "fg_l_2.jpg",
                       "fg_l_3.jpg", "fg_p_1.jpg", "fg_p_2.jpg", "fg_p_3.jpg"};

// Matches `part` anywhere in a line of exactly this level, for messages whose remaining text, such
// as an address or a depth, the test leaves open.
bool loggedPart(const engine::LogCapture& log, LogLevel level, const std::string& part) {
    for (const auto& l : log.lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

// Has to agree with the link that game() puts into an entry for the same id, because expectSlot
// compares the saved key with this text.
std::string storeLink(const std::string& id) {
    return "https://play.example.com/store/apps/details?id=" + id;
}

// Serves the pictures of four games before each test but no catalogue: a test puts that in place
// itself, before it runs the frames in which the fetch happens. A test that names another game,
// such as "slow", has to serve its pictures too.
class CatalogueFetch : public PromotionTest {
  protected:
    void SetUp() override {
        PromotionTest::SetUp();
        for (const char* id : {"alpha", "bravo", "charlie", "delta"})
            serveArt(id);
    }
    // The images of `id` in slot n, as the cache should hold them.
    void expectSlot(int n, const std::string& id) {
        SCOPED_TRACE("slot " + std::to_string(n) + " holds " + id);
        // The bytes must match exactly. The pictures are served from .png paths and cached under
        // .jpg names, so the name says nothing about the format and the content is stored
        // unconverted.
        EXPECT_EQ(cached("icon_" + std::to_string(n) + ".jpg"), artBytes(id, "icon"));
        EXPECT_EQ(cached("fg_l_" + std::to_string(n) + ".jpg"), artBytes(id, "fg_l"));
        EXPECT_EQ(cached("fg_p_" + std::to_string(n) + ".jpg"), artBytes(id, "fg_p"));
        EXPECT_EQ(Prefs::GetString("GameAdAppUrl_" + std::to_string(n), "<none>"), storeLink(id));
    }
    // Asks for the presence of the keys, not their values, so writing even a zero version or an
    // empty link counts as touching them.
    void expectNothingCached() {
        for (const char* f : kNine)
            EXPECT_EQ(cached(f), "<absent>") << f;
        for (const char* k : {"AdvertismentVersion", "GameAdAppUrl_1", "GameAdAppUrl_2", "GameAdAppUrl_3"})
            EXPECT_FALSE(Prefs::HasKey(k)) << k;
    }
};

TEST_F(CatalogueFetch, TheCatalogueAddressFollowsThePlatform) {
    // Only ios has a list of its own; desktop reads the android one.
    const std::pair<const char*, const char*> cases[] = {
        {"android", "/GamesData/Zorvat/Zorvat-android-ads.txt"},
        {"ios", "/GamesData/Zorvat/Zorvat-ios-ads.txt"},
        {"desktop", "/GamesData/Zorvat/Zorvat-android-ads.txt"},
    };
    for (auto [platform, path] : cases) {
        SCOPED_TRACE(platform);
        // The server base keeps its port and has no trailing slash, since the path, which starts
        // with one, is appended to it unchanged. The test only asks for the address and runs no
        // frames of its own.
        startRuntime(
            {.flags = {{"platform", platform}, {"promotion-server", "https://promo.example.com:8443"}}});
        ASSERT_TRUE(rt->sceneManager().load("Plain"));
        ASSERT_NE(CheckForUpdate::instance, nullptr);
        EXPECT_EQ(CheckForUpdate::instance->catalogueAddress(),
                  std::string("https://promo.example.com:8443") + path);
    }
}

TEST_F(CatalogueFetch, ANewVersionChoosesTheThreeGamesAndCachesTheirNineImagesExactly) {
    // The own entry stands between the others, with alpha before it and bravo and charlie after
    // it, so the selection can't depend on the games being listed ahead of the entry that names
    // them.
    serveCatalogue(json::array(
        {game("alpha"), game(kOwnId, "alpha", "bravo", "charlie", 3), game("bravo"), game("charlie")}));
    engine::LogCapture log;
    ASSERT_TRUE(settle());
    EXPECT_EQ(Prefs::GetInt("AdvertismentVersion", -1), 3);
    expectSlot(1, "alpha");
    expectSlot(2, "bravo");
    expectSlot(3, "charlie");
    EXPECT_TRUE(log.contains(LogLevel::Info, "AllGamesInfo"));
    EXPECT_TRUE(log.contains(LogLevel::Info, std::string("Bundle Identifier = ") + kOwnId));
    // Three slots with three pictures each make nine downloads, and each logs one "Success".
    EXPECT_EQ(log.count(LogLevel::Info, "Success"), 9u);
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "Saved Data to: " + shown(engine::Files::dataFile("fg_p_2.jpg"))));
    // No panel in this scene: the selection says so and is done.
    EXPECT_TRUE(log.contains(LogLevel::Info,
                             "MissingPanel: No active more-games panel in the current scene (at "
                             "CheckForUpdate.UpdateGameInfoForUsing)"));
    const GameInfo& own = CheckForUpdate::instance->ownEntry();
    EXPECT_EQ(own.version, 3);
    EXPECT_EQ(own.ad2, "bravo");
}

TEST_F(CatalogueFetch, TheVersionTestIsInequalityAndAnUnchangedVersionFetchesNothing) {
    // A version that was never stored counts as 0: catalogue 0 is then unchanged, while catalogue
    // 2 fetches. Stored 5 against catalogue 3 also fetches, so a lower number is as good as a
    // higher one. The two never-stored cases come first; the first of them writes no version, so
    // the second still starts without the key.
    const struct {
        int stored; // -1: never stored
        int catalogue;
        bool fetches;
    } cases[] = {{-1, 0, false}, {-1, 2, true}, {4, 4, false}, {5, 3, true}, {3, 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", catalogue " + std::to_string(c.catalogue));
        // Pictures left by an earlier case would make the "<absent>" check below fail, or let a
        // fetch that never ran look complete.
        for (const char* f : kNine)
            std::filesystem::remove(engine::Files::dataFile(f));
        startGame(server->https(""));
        // The links and the version are set after the game starts but before settle() runs the
        // frames, so they are in place when the selection compares versions.
        for (const char* k : {"GameAdAppUrl_1", "GameAdAppUrl_2", "GameAdAppUrl_3"})
            Prefs::SetString(k, "before");
        if (c.stored >= 0) Prefs::SetInt("AdvertismentVersion", c.stored);
        serveCatalogue(json::array({game(kOwnId, "alpha", "bravo", "charlie", c.catalogue), game("alpha"),
                                    game("bravo"), game("charlie")}));
        ASSERT_TRUE(settle());
        // Proves that the catalogue was read. Without this, the cases that expect no fetch would
        // also pass when the download itself failed.
        ASSERT_NE(CheckForUpdate::instance->catalogue().gameInfo, std::nullopt);
        // For a version never stored, the default -1 doubles as the expected value, which shows
        // that an unchanged catalogue doesn't even write the key.
        EXPECT_EQ(Prefs::GetInt("AdvertismentVersion", -1), c.fetches ? c.catalogue : c.stored);
        if (c.fetches) {
            expectSlot(1, "alpha");
            expectSlot(3, "charlie");
        } else {
            EXPECT_EQ(cached("icon_1.jpg"), "<absent>");
            EXPECT_EQ(Prefs::GetString("GameAdAppUrl_1"), "before");
        }
    }
}

TEST_F(CatalogueFetch, TheLastOwnEntryWinsAndOneGameCanFillTwoSlots) {
    // The first own entry would choose delta everywhere; the later one is used.
    serveCatalogue(json::array({game(kOwnId, "delta", "delta", "delta", 1), game("alpha"), game("bravo"),
                                game(kOwnId, "bravo", "bravo", "alpha", 2), game("delta")}));
    engine::LogCapture log;
    ASSERT_TRUE(settle());
    EXPECT_EQ(Prefs::GetInt("AdvertismentVersion"), 2);
    // Slots 1 and 2 both name bravo. Each slot has its own files and its own link, so the game is
    // stored twice.
    expectSlot(1, "bravo");
    expectSlot(2, "bravo");
    expectSlot(3, "alpha");
    // Still nine: the pictures shared by two slots are downloaded once for each slot, because
    // repeats are only merged within a slot.
    EXPECT_EQ(log.count(LogLevel::Info, "Success"), 9u);
    EXPECT_EQ(cached("icon_1.jpg"), cached("icon_2.jpg"));
}

TEST_F(CatalogueFetch, ASlotNamingAnAbsentGameKeepsItsEarlierFilesAndLink) {
    // Only two of the slot's three files exist beforehand. That shows both halves of the rule:
    // existing files are left alone, and the missing third one is not created.
    engine::Files::writeAll(engine::Files::dataFile("icon_2.jpg"), "earlier icon");
    engine::Files::writeAll(engine::Files::dataFile("fg_l_2.jpg"), "earlier landscape");
    Prefs::SetString("GameAdAppUrl_2", "https://play.example.com/earlier");
    serveCatalogue(
        json::array({game(kOwnId, "alpha", "nobody", "charlie", 1), game("alpha"), game("charlie")}));
    engine::LogCapture log;
    ASSERT_TRUE(settle());
    expectSlot(1, "alpha");
    expectSlot(3, "charlie");
    EXPECT_EQ(cached("icon_2.jpg"), "earlier icon");
    EXPECT_EQ(cached("fg_l_2.jpg"), "earlier landscape");
    EXPECT_EQ(cached("fg_p_2.jpg"), "<absent>");
    EXPECT_EQ(Prefs::GetString("GameAdAppUrl_2"), "https://play.example.com/earlier");
    // Slots 1 and 3 bring three pictures each; slot 2 requests none.
    EXPECT_EQ(log.count(LogLevel::Info, "Success"), 6u);
}

TEST_F(CatalogueFetch, ThePlaceholderIdentifierStopsTheSelectionButAShortIdentifierDoesNot) {
    // The test is on the beginning of the identifier: "com.Company" alone already matches, while
    // the same text further in, as in "org.com.Company", does not.
    const struct {
        const char* id;
        bool placeholder;
    } cases[] = {
        {"com.Company.ProductName", true},
        {"com.Company", true},
        {"com.Comp", false},         // shorter than the prefix
        {"com.company.game", false}, // the test is case-sensitive
        {"org.com.Company", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        for (const char* f : kNine)
            std::filesystem::remove(engine::Files::dataFile(f));
        startGame(server->https(""), c.id);
        // Stored 0 against catalogue 6 would normally fetch, and the catalogue lists the
        // identifier under test. If nothing arrives, the identifier check alone is the reason.
        Prefs::SetInt("AdvertismentVersion", 0);
        serveCatalogue(json::array({game(c.id, "alpha", "", "", 6), game("alpha")}));
        engine::LogCapture log;
        ASSERT_TRUE(settle());
        if (c.placeholder) {
            EXPECT_TRUE(log.contains(LogLevel::Error, "Bundle Identifier Not Found "));
            EXPECT_FALSE(log.contains(LogLevel::Info, std::string("Bundle Identifier = ") + c.id));
            EXPECT_EQ(Prefs::GetInt("AdvertismentVersion"), 0);
            EXPECT_EQ(cached("icon_1.jpg"), "<absent>");
            EXPECT_FALSE(log.contains(LogLevel::Info, "Success"));
            // A selection that runs to its end in this scene logs the missing panel. Its absence
            // shows that the placeholder ends the selection before the panel is looked for.
            EXPECT_EQ(log.count(LogLevel::Info,
                                "MissingPanel: No active more-games panel in the current scene "
                                "(at CheckForUpdate.UpdateGameInfoForUsing)"),
                      0u);
        } else {
            EXPECT_TRUE(log.contains(LogLevel::Info, std::string("Bundle Identifier = ") + c.id));
            EXPECT_EQ(Prefs::GetInt("AdvertismentVersion"), 6);
            expectSlot(1, "alpha");
        }
    }
}

TEST_F(CatalogueFetch, AFailedImageDownloadLeavesTheCachedFile) {
    engine::Files::writeAll(engine::Files::dataFile("icon_1.jpg"), "the old icon");
    auto broken = game("alpha");
    // Only the icon's address fails; the other two pictures of the same game stay available, so
    // the test also shows that one failure doesn't hold back its neighbours.
    broken["appIconUrl"] = server->https("/status/404");
    serveCatalogue(json::array({game(kOwnId, "alpha", "", "", 1), broken}));
    engine::LogCapture log;
    ASSERT_TRUE(settle());
    EXPECT_EQ(cached("icon_1.jpg"), "the old icon");
    EXPECT_EQ(cached("fg_l_1.jpg"), artBytes("alpha", "fg_l"));
    // A failed picture is reported at Info level with the status in the text, not as a warning.
    // Warnings are kept for the catalogue, as the table of broken catalogues below relies on.
    bool errorLine = false;
    for (const auto& l : log.lines())
        errorLine |= l.level == LogLevel::Info && l.text.starts_with("Error: ") &&
                     l.text.find("404") != std::string::npos;
    EXPECT_TRUE(errorLine);
    // Slots 2 and 3 are empty, so three pictures are requested: one fails and two succeed.
    EXPECT_EQ(log.count(LogLevel::Info, "Success"), 2u);
}

TEST_F(CatalogueFetch, DownloadsOutliveTheSceneThatAskedForThem) {
    auto slow = game("slow");
    // The 600 ms delay keeps the icon in transfer while the scene changes. The %20 in the address
    // decodes to a space, giving the body "late icon".
    slow["appIconUrl"] = server->https("/delay?ms=600&body=late%20icon");
    serveCatalogue(json::array({game(kOwnId, "slow", "", "", 1), slow}));
    serveArt("slow");
    // Waits only until the catalogue is read, not for settle(), which would let the icon finish
    // before the scene is left.
    ASSERT_TRUE(runUntil([&] { return CheckForUpdate::instance->catalogue().gameInfo.has_value(); }));
    ASSERT_TRUE(rt->sceneManager().load("Other"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(cached("icon_1.jpg"), "late icon");
    EXPECT_EQ(Prefs::GetString("GameAdAppUrl_1"), storeLink("slow"));
}

TEST_F(CatalogueFetch, EveryBrokenCatalogueIsLoggedAndTouchesNeitherCacheNorKeys) {
    // Valid JSON that must fail on size alone. To pass the cap of 2,097,152 bytes set below, the
    // 20,000 entries need about 105 bytes each; with fewer or shorter entries this would become a
    // good catalogue and the case would break.
    std::string huge = R"({"gameInfo": [)";
    for (int i = 0; i < 20000; ++i)
        huge += game("filler" + std::to_string(i)).dump() + ",";
    huge += game(kOwnId, "alpha", "", "", 9).dump() + "]}";
    // The 600,000 brackets stay under the size cap, so the download succeeds and it is the text
    // that is refused.
    const std::string deep = R"({"gameInfo": )" + std::string(300000, '[') + std::string(300000, ']') + "}";
    // `downloadFails` separates the two outcomes: the text never arrived whole, or it arrived and
    // could not be used. Each has its own warning. The out-of-range version, 4294967296, is 2^32,
    // one more than an unsigned 32-bit number can hold.
    const struct {
        const char* name;
        std::string base;   // server base; empty: the trusted HTTPS server
        std::string answer; // how the server answers the catalogue's path; empty: serve `body`
        std::string body;
        bool downloadFails;
    } cases[] = {
        {"connection refused", "https://127.0.0.1:" + std::to_string(testing_support::closedPort()), "", "", true},
        {"404", "", "", "", true},
        {"500", "", "/status/500", "", true},
        {"cut off mid-body", "", "/close-mid-body", "", true},
        {"stalled", "", "/stall", "", true},
        {"oversized", "", "/big?bytes=3000000", "", true},
        {"redirect loop", "", "/redirect-loop", "", true},
        {"untrusted certificate", server->untrusted(""), "", "", true},
        {"not JSON", "", "", "<html>maintenance</html>", false},
        {"a list at the top", "", "", "[1, 2, 3]", false},
        {"version as text", "", "",
         R"({"gameInfo": [{"version": "3", "appId": "com.granitesquad.assault"}]})", false},
        {"gameInfo an object", "", "", R"({"gameInfo": {"appId": "x"}})", false},
        {"appId a number", "", "", R"({"gameInfo": [{"version": 1, "appId": 17}]})", false},
        {"version out of range", "", "", R"({"gameInfo": [{"version": 4294967296}]})", false},
        {"no gameInfo at all", "", "", R"({"games": []})", false},
        {"cut off JSON", "", "", R"({"gameInfo": [{"version": 1, "appId": "com.gra)", false},
        {"nested 300000 deep", "", "", deep, false},
        {"huge but well-formed, over the size limit", "", "", huge, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the answer of the case before. The "404" case depends on it: it sets neither
        // answer nor body, so the path must be left with nothing to serve.
        server->forget(kAndroidCatalogue);
        if (!c.answer.empty())
            server->answerAs(kAndroidCatalogue, c.answer);
        else if (!c.body.empty())
            server->serveAt(kAndroidCatalogue, c.body);
        startGame(c.base.empty() ? server->https("") : c.base);
        web().defaults().lowSpeedTime = 1; // a stalled transfer gives up after a second
        // 2 << 20 is 2,097,152 bytes, so the 3,000,000 bytes of the oversized case go over it.
        web().defaults().maxBytes = 2 << 20;
        engine::LogCapture log;
        ASSERT_TRUE(settle(30));
        // Counts warnings of every kind, so one extra or different warning fails the case as
        // surely as a missing one.
        size_t warnings = 0;
        for (const auto& l : log.lines())
            if (l.level == LogLevel::Warning) {
                ++warnings;
                // The prefix alone is not enough: the line must be longer than it, which means
                // that a reason follows.
                if (c.downloadFails)
                    EXPECT_TRUE(l.text.starts_with("Could not download config file ") &&
                                l.text.size() > std::string("Could not download config file ").size())
                        << l.text;
                else
                    EXPECT_EQ(l.text, "File was not in correct format");
            }
        EXPECT_EQ(warnings, 1u);
        EXPECT_EQ(log.count(LogLevel::Info, "Success"), 0u);
        // The loop removes no files or keys itself, so a case that left something behind could
        // make the ones after it fail as well.
        expectNothingCached();
        EXPECT_EQ(CheckForUpdate::instance->catalogue().gameInfo, std::nullopt);
    }
}

TEST_F(CatalogueFetch, ACatalogueThatReadsButFailsInTheSelectionIsReportedAsNotInTheRightFormat) {
    // Well-formed, but without the list: the selection has nothing to scan.
    serveCatalogue(json::array());
    // Replaces the catalogue served just above. A null list passes the reading step, unlike the
    // absent list in the table above, and fails only when the selection goes through it.
    server->serveAt(kAndroidCatalogue, R"({"gameInfo": null})");
    engine::LogCapture log;
    ASSERT_TRUE(settle());
    // The identifier line comes from the selection, so it shows that the failure was met there
    // although the warning is the same as for unreadable text.
    EXPECT_TRUE(log.contains(LogLevel::Info, std::string("Bundle Identifier = ") + kOwnId));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "File was not in correct format"));
}

} // namespace

// Ten thousand entries with one id fill the same slot again and again: the slot keeps the last
// entry's link, and its three pictures are downloaded once, not thirty thousand times.
TEST_F(CatalogueFetch, ACatalogueRepeatingOneGameDownloadsEachPictureOnce) {
    // alpha is named for two slots, so a download for every matching entry would mean 10,000 x 2 x
    // 3 = 60,000 pictures, plus three for bravo.
    json games = json::array({game(kOwnId, "alpha", "alpha", "bravo", 3)});
    for (int i = 0; i < 10000; ++i) games.push_back(game("alpha"));
    games.push_back(game("bravo"));
    serveCatalogue(games);
    engine::LogCapture log;
    ASSERT_TRUE(runUntil([&] { return CheckForUpdate::instance->catalogue().gameInfo.has_value(); }));
    // Looks at the queue as soon as the catalogue is read, because after settle() it would be
    // empty. The limit is an upper bound, since some of the nine may already have finished.
    EXPECT_LE(web().running() + web().waiting(), 9u);
    EXPECT_LE(web().running(), web().maxTransfers());
    ASSERT_TRUE(settle());
    expectSlot(1, "alpha");
    expectSlot(2, "alpha");
    expectSlot(3, "bravo");
    EXPECT_EQ(log.count(LogLevel::Info, "Success"), 9u);
}

// A catalogue read over https keeps its pictures on https: a plain http picture is not fetched,
// and the cached file stays; a plain catalogue server may list plain pictures.
TEST_F(CatalogueFetch, PicturesOfAnHttpsCatalogueComeOverHttpsOnly) {
    for (bool secureCatalogue : {true, false}) {
        SCOPED_TRACE(secureCatalogue ? "https catalogue" : "http catalogue");
        // Both rounds need the same start. The first one stores version 5, so without the reset to
        // 0 the second would find the version unchanged and request nothing.
        engine::Files::writeAll(engine::Files::dataFile("icon_1.jpg"), "old icon");
        Prefs::SetInt("AdvertismentVersion", 0);
        json alpha = game("alpha");
        // The three pictures take three routes: the icon is plain http from the start, fg_l starts
        // on https and is redirected to http, and fg_p keeps the address the fixture gave it.
        alpha["appIconUrl"] = server->http("/art/alpha/icon.png");
        alpha["appFGUrl_l"] = server->https("/redirect?to=" + server->http("/art/alpha/fg_l.png"));
        serveCatalogue(json::array({game(kOwnId, "alpha", "", "", 5), alpha}));
        startGame(secureCatalogue ? server->https("") : server->http(""));
        engine::LogCapture log;
        ASSERT_TRUE(runUntil([&] { return CheckForUpdate::instance->catalogue().gameInfo.has_value(); }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(cached("icon_1.jpg"), secureCatalogue ? "old icon" : artBytes("alpha", "icon"));
        // Holds in both rounds: the rule for redirects depends on the picture's own address, not
        // on how the catalogue was read.
        EXPECT_EQ(cached("fg_l_1.jpg"), "<absent>") << "an https picture is never redirected to http";
        EXPECT_EQ(cached("fg_p_1.jpg"), artBytes("alpha", "fg_p"));
        if (secureCatalogue) {
            EXPECT_TRUE(loggedPart(log, LogLevel::Info, "is not an https address"));
        }
        // Makes the second round download this file again instead of finding the first round's
        // copy. The icon is rewritten at the top of the loop, and fg_l never arrives.
        std::filesystem::remove(engine::Files::dataFile("fg_p_1.jpg"));
    }
}

TEST_F(CatalogueFetch, ACatalogueNestedDeeperThanItNeedsIsRefusedBeforeItIsRead) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The games need three levels: the object, its list and an entry. The extra "meta" branch
    // reaches four, through the object, "meta", "a" and the list in "b", and must still be
    // accepted.
    const std::string extra = json{{"gameInfo", json::array({game(kOwnId, "alpha", "", "", 1)})},
                                   {"meta", {{"a", {{"b", json::array({1})}}}}}}.dump();
    struct Case {
        const char* name;
        std::string text;
        bool read;
    } cases[] = {
        {"deep arrays", "{\"gameInfo\": " + deep + "}", false},
        {"one level to spare", extra, true},
        {"brackets in strings do not count", json{{"gameInfo", json::array({game(kOwnId, "[[[[[[[[", "", "", 1)})}}.dump(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->serveAt(kAndroidCatalogue, c.text);
        startGame(server->https(""));
        engine::LogCapture log;
        // Ends on either outcome, so a refused catalogue doesn't have to wait for a time limit to
        // run out.
        ASSERT_TRUE(runUntil([&] {
            return CheckForUpdate::instance->catalogue().gameInfo.has_value() ||
                   log.contains(LogLevel::Warning, "File was not in correct format");
        }));
        EXPECT_EQ(CheckForUpdate::instance->catalogue().gameInfo.has_value(), c.read);
        if (!c.read) {
            // The warning is the same as for any unusable text; this line shows that the depth was
            // the reason.
            EXPECT_TRUE(loggedPart(log, LogLevel::Info, "levels deep"));
        }
    }
}
