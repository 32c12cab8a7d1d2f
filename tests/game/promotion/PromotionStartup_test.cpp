// Start-up of the cross-promotion: its two surviving objects, its settings, the server flag and
// what a fresh installation reads.
#include "PromotionFixture.h"

#include "game/promotion/PrefabsValues.h"
#include "game/promotion/PromotionServer.h"

using namespace promotion_testing;
using MoreGameKeys::DefaultValues;
using MoreGameKeys::PrefabsValues;

namespace {

using PromotionStartup = PromotionTest;

// These tests check what a game has right after start-up: one fetcher and one promotion object
// that outlive scene changes, and the static DefaultValues filled from links.json and the server
// flag. The settings are filled anew with each run, so startGame with another flag is enough to
// change them. isServerBase, which judges the flag's form, is tested alone with no game running.
// The last test follows the fallback link from a fresh installation to the opened page.
size_t objectsNamed(const std::string& name) {
    size_t n = 0;
    engine::forEachObject([&](engine::GameObject& o) {
        // Objects already marked as destroyed may still be met on the walk and must not count. The
        // bool adds 0 or 1.
        n += o.name() == name && !o.isDestroyed();
        return true;
    });
    return n;
}

TEST_F(PromotionStartup, OneFetcherAndOnePromotionExistAndSurviveEverySceneChange) {
    // The run begins in Plain, so each step is a real change, and the last two return to scenes
    // seen before, where a second copy could turn up.
    for (const char* next : {"Other", "Plain", "Other"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(rt->sceneManager().load(next));
        frames(2);
        EXPECT_EQ(objectsNamed("CheckForUpdate"), 1u);
        EXPECT_EQ(objectsNamed("CrossPromotion"), 1u);
        auto* fetcher = engine::find("CheckForUpdate");
        auto* promotion = engine::find("CrossPromotion");
        ASSERT_TRUE(fetcher && promotion);
        EXPECT_EQ(fetcher->getComponent<CheckForUpdate>(), CheckForUpdate::instance);
        EXPECT_EQ(promotion->getComponent<CrossPromotion>(), CrossPromotion::instance);
        // Belonging to the persistent scene is what keeps the object when the others are unloaded.
        EXPECT_EQ(fetcher->scene(), &rt->persistentScene());
    }
}

TEST_F(PromotionStartup, ALaterFetcherOrPromotionDiscardsItselfAndTheFirstStays) {
    CheckForUpdate* fetcher = CheckForUpdate::instance;
    CrossPromotion* promotion = CrossPromotion::instance;
    engine::GameObject::create("Second")->addComponent<CheckForUpdate>();
    engine::GameObject::create("Third")->addComponent<CrossPromotion>();
    // The surplus components get frames in which to be removed before they are looked for.
    frames(2);
    EXPECT_EQ(CheckForUpdate::instance, fetcher);
    EXPECT_EQ(CrossPromotion::instance, promotion);
    // Only the component goes: its host object is still found, and then has no fetcher.
    EXPECT_EQ(engine::find("Second")->getComponent<CheckForUpdate>(), nullptr);
    EXPECT_EQ(engine::find("Third")->getComponent<CrossPromotion>(), nullptr);
}

TEST_F(PromotionStartup, SettingsComeFromTheLinksAndTheServerFlag) {
    // The flag wins over the promotionServerBase in links.json.
    EXPECT_EQ(DefaultValues::serverUrl, server->https("/GamesData/Zorvat/"));
    EXPECT_EQ(DefaultValues::androidFile, "Zorvat-android-ads.txt");
    EXPECT_EQ(DefaultValues::iosFile, "Zorvat-ios-ads.txt");
    EXPECT_EQ(DefaultValues::fg_url, kDeveloperPage);
    EXPECT_EQ(DefaultValues::icon_3_url, kDeveloperPage);
    // Slots 1 and 2 have no fallback link of their own. The store buttons still open the developer
    // page for them, as the panel's tests show.
    EXPECT_EQ(DefaultValues::icon_1_url, "");
    EXPECT_EQ(DefaultValues::icon_2_url, "");
    // The game's own artwork stands in for every fallback picture.
    for (const auto* s : {&DefaultValues::fg_l, &DefaultValues::fg_p, &DefaultValues::icon_1,
                          &DefaultValues::icon_2, &DefaultValues::icon_3})
        ASSERT_TRUE(*s && (*s)->texture() && (*s)->texture()->width() > 2);
    // The landscape graphic has to be wider than high and the portrait one higher than wide, so
    // swapped pictures would fail here.
    EXPECT_GT(DefaultValues::fg_l->texture()->width(), DefaultValues::fg_l->texture()->height());
    EXPECT_GT(DefaultValues::fg_p->texture()->height(), DefaultValues::fg_p->texture()->width());

    // Without the flag the settings file's server is used; a malformed flag is refused with a warning.
    engine::LogCapture log;
    // An empty flag counts as none and gives no warning. The capture spans both restarts, so the
    // single warning expected below belongs to the second.
    startGame("");
    EXPECT_EQ(DefaultValues::serverUrl, "https://unused.example.com/GamesData/Zorvat/");
    // Only the final slash is wrong here. Had it been accepted, joining it to the folder would
    // give a double slash.
    startGame("https://127.0.0.1:8443/");
    EXPECT_EQ(DefaultValues::serverUrl, "https://unused.example.com/GamesData/Zorvat/");
    EXPECT_EQ(
        log.count(engine::LogLevel::Warning,
                  "--promotion-server \"https://127.0.0.1:8443/\" is not a scheme and host with an optional "
                  "port (such as https://127.0.0.1:8443); the game's own server is used"),
        1u);
}

TEST(PromotionServerBase, IsASchemeAndAHostWithAnOptionalPortAndNothingElse) {
    // Port 65535 is the highest there is, so 99999 fails on its value although it is all digits.
    // In the bracketed address the colons belong to the host, and only the one after the bracket
    // starts the port.
    const std::pair<const char*, bool> cases[] = {
        {"https://granitesquadgames.com", true},
        {"http://127.0.0.1:8080", true},
        {"https://localhost:65535", true},
        {"https://[::1]:8443", true},
        {"https://promo-1.example.com", true},
        {"https://example.com/", false},          // final slash
        {"https://example.com/GamesData", false}, // a path
        {"https://example.com:", false},
        {"https://example.com:99999", false},
        {"https://example.com:80a", false},
        {"https://", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"https://exa mple.com", false},
        {"https://user@example.com", false},
        {"https://example.com?x=1", false},
        {"https://example.com#top", false},
        {"", false},
    };
    for (auto [text, ok] : cases)
        EXPECT_EQ(isServerBase(text), ok) << text;
}

TEST_F(PromotionStartup, AFreshInstallationReadsVersionZeroAndPromotesTheDeveloperPage) {
    // GetInt would return 0 for a stored 0 as well, so the key's absence is checked separately.
    EXPECT_FALSE(engine::Prefs::HasKey(PrefabsValues::AdvertismentVersion));
    EXPECT_EQ(engine::Prefs::GetInt(PrefabsValues::AdvertismentVersion, 0), 0);
    // ShowAd has to come first: it stores the link under FG_Ad_Url, which the click then opens.
    CrossPromotion::instance->ShowAd();
    EXPECT_EQ(engine::Prefs::GetString(PrefabsValues::FG_Ad_Url), kDeveloperPage);
    CrossPromotion::instance->FGurlLinkClicked();
    // startGame emptied the list of opened links, so this one entry comes from the click.
    EXPECT_EQ(engine::Device::openedUrls(), std::vector<std::string>{kDeveloperPage});
}

} // namespace
