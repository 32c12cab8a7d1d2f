// The more-games panel as the menu places it (the game's own template): its random child, icons
// from the cache, the retry that asks for missing icons again, and its store buttons.
#include "PromotionFixture.h"

#include "game/frontend/AudioController.h"
#include "game/promotion/MoreGames.h"

#include "engine/audio/WavWriter.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <fstream>
#include <functional>
#include <sstream>

using namespace promotion_testing;
using engine::LogLevel;
using MoreGameKeys::DefaultValues;
using nlohmann::json;
namespace ui = engine::ui;

namespace {

// Reads in binary mode so that the bytes arrive unchanged. A path that can't be opened gives an
// empty string and no error here, so a moved template shows up only where its text is used.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(GSA_TEST_SOURCE_DIR) + "/../" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts the game's own panel template into a small menu scene, so these tests also check the
// template's structure and wiring. The scene is only registered here; each test loads it after
// preparing the cache and the keys, which the panel reads when it appears.
class MoreGamesTest : public PromotionTest {
  protected:
    void SetUp() override {
        PromotionTest::SetUp();
        std::filesystem::create_directories(assets.path() / "assets" / "audio");
        // 441 samples at 44100 Hz make a click of 10 ms. The store button test needs a playable
        // clip, since it recognises a click by the sound id changing.
        engine::writeWav(assets.str() + "/assets/audio/click.wav", std::vector<float>(441, 0.25f), 44100);
        templ("promotion/MoreGamesPanel", sourceFile("scenes/templates/promotion/MoreGamesPanel.json"));
        scene("Menu", R"({"objects": [
            {"name": "Sound", "components": [{"type": "AudioController", "uiButtonClickAudioClip": "audio/click.wav"}]},
            {"name": "Canvas", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720]},
                {"type": "GraphicRaycaster"}],
             "children": [{"template": "promotion/MoreGamesPanel", "name": "MoreGames"}]}]})");
        for (const char* id : {"alpha", "bravo", "charlie"})
            serveArt(id);
    }
    // Finds the panel by its path in the scene above, so the names there have to match. The result
    // is null when the panel's object is not found, and a pointer kept from before a scene change
    // must not be used afterwards.
    MoreGames* panel() {
        auto* o = engine::find("Canvas/MoreGames");
        return o ? o->getComponent<MoreGames>() : nullptr;
    }
    static std::string png(int w, int h) { return engine::Texture::create(w, h)->encodePng(); }
    // The width tells the slots apart: slot 1 gets 8 pixels, slot 2 gets 16 and slot 3 gets 24. A
    // test can therefore see which file ended up in which icon.
    void cacheIcons(std::initializer_list<int> slots) {
        for (int n : slots)
            engine::Files::writeAll(engine::Files::dataFile("icon_" + std::to_string(n) + ".jpg"),
                                    png(8 * n, 8));
    }
    // Advances game time in steps of 1/60 s, rounded to whole frames: 0.5 s is 30 ticks, and a
    // negative time runs none. Game time passes much faster than real time here, so a 2 ms sleep
    // every 30 ticks gives running transfers a chance to progress.
    void runSeconds(double s) {
        const int n = static_cast<int>(s * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            rt->tick(1.0 / 60);
            if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Counts selections by the identifier line that each one logs. This includes the selection
    // that follows a successful catalogue fetch, so the number equals the retries only when no
    // catalogue was read.
    size_t retries(const engine::LogCapture& log) const {
        return log.count(LogLevel::Info, std::string("Bundle Identifier = ") + kOwnId);
    }
};

TEST_F(MoreGamesTest, ExactlyOneChildShowsAfterEveryEnableEachAboutAThirdOfTheTime) {
    ASSERT_TRUE(rt->sceneManager().load("Menu"));
    frames(1);
    MoreGames* p = panel();
    ASSERT_NE(p, nullptr);
    int seen[3] = {0, 0, 0};
    // Each child should come up about 200 times in 600 draws. The standard deviation is about
    // 11.5, so the accepted range of 141 to 259 lies roughly five deviations to either side and a
    // fair draw very rarely fails.
    for (int i = 0; i < 600; ++i) {
        // Switching off and on again is what makes the panel draw anew; frames alone would keep
        // the same child.
        p->gameObject().setActive(false);
        p->gameObject().setActive(true);
        int shown = 0;
        for (int c = 0; c < 3; ++c)
            if (p->gameObject().child(c)->activeSelf()) {
                ++shown;
                ++seen[c];
            }
        ASSERT_EQ(shown, 1);
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(seen[c] > 140 && seen[c] < 260) << "child " << c << " shown " << seen[c] << " of 600";
}

TEST_F(MoreGamesTest, EveryChildIsAnIconWithAStoreButtonForItsSlot) {
    ASSERT_TRUE(rt->sceneManager().load("Menu"));
    frames(1);
    MoreGames* p = panel();
    ASSERT_NE(p, nullptr);
    ui::Image* icons[] = {p->appIcon_1.get(), p->appIcon_2.get(), p->appIcon_3.get()};
    // Slots count from 1 and children from 0: child n - 1 must hold the image appIcon_n, and its
    // button must pass n to GoToGameStore.
    for (int n = 1; n <= 3; ++n) {
        engine::GameObject* child = p->gameObject().child(n - 1);
        EXPECT_EQ(icons[n - 1], child->getComponent<ui::Image>());
        auto* button = child->getComponent<ui::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClick.calls.size(), 1u);
        EXPECT_EQ(button->onClick.calls[0].method, "GoToGameStore");
        EXPECT_EQ(std::get<int>(button->onClick.calls[0].arg), n);
        EXPECT_EQ(button->onClick.calls[0].target.get(), &p->gameObject());
    }
}

TEST_F(MoreGamesTest, AllIconsCachedLoadsThemAndStartsNoRetry) {
    cacheIcons({1, 2, 3});
    // Replaces a good icon with bytes that can't be decoded. Whether a retry is needed depends on
    // the file being there, not on its content.
    engine::Files::writeAll(engine::Files::dataFile("icon_2.jpg"), "not an image at all"); // still present
    startGame(server->https(""), kOwnId, "Menu");
    engine::LogCapture log;
    frames(2);
    MoreGames* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->callForUpdate);
    EXPECT_EQ(p->routineCount(), 0u);
    EXPECT_EQ(p->appIcon_1->sprite->texture()->width(), 8);
    EXPECT_EQ(p->appIcon_3->sprite->texture()->width(), 24);
    EXPECT_NE(p->appIcon_2->sprite, DefaultValues::icon_2); // what the decoder made of it, not the fallback
    // The cached picture for this slot would be 16 wide, so a width of 2 shows that the unreadable
    // bytes were really loaded.
    EXPECT_EQ(p->appIcon_2->sprite->texture()->width(), 2);
    EXPECT_EQ(log.count(LogLevel::Info, "Loaded Data from: " + shown(engine::Files::dataFile("icon_3.jpg"))),
              1u);
    // Runs past the five-second mark, where a retry would have set the flag.
    runSeconds(6);
    EXPECT_FALSE(CheckForUpdate::instance->downloadImageAgain);
}

TEST_F(MoreGamesTest, AMissingIconGetsItsFallbackAndFiveSecondsLaterTheMissingImagesAreRequestedAgain) {
    cacheIcons({1, 3});
    engine::Prefs::SetInt("AdvertismentVersion", 4); // unchanged: the catalogue alone fetches nothing
    serveCatalogue(json::array(
        {game(kOwnId, "alpha", "bravo", "charlie", 4), game("alpha"), game("bravo"), game("charlie")}));
    startGame(server->https(""), kOwnId, "Menu");
    engine::LogCapture log;
    // Frames 20 ms apart, so a slow server still answers well within the panel's first 5 s.
    ASSERT_TRUE(runUntil([&] { return CheckForUpdate::instance->catalogue().gameInfo.has_value(); }, 20, 20));
    MoreGames* p = panel();
    ASSERT_NE(p, nullptr);
    // One missing icon is enough to ask for a retry, while the icons that are cached are still
    // loaded.
    EXPECT_TRUE(p->callForUpdate);
    EXPECT_EQ(p->appIcon_2->sprite, DefaultValues::icon_2);
    EXPECT_NE(p->appIcon_1->sprite, DefaultValues::icon_1);
    EXPECT_EQ(cached("icon_2.jpg"), "<absent>");
    EXPECT_FALSE(CheckForUpdate::instance->downloadImageAgain);

    // The panel loaded on the first frame; its retry comes 5 s of game time later.
    ASSERT_LT(engine::Time::time(), 4.5);
    // Stops at 4.7 s, just before the retry, and the next 0.5 s lead to 5.2 s, just after it. The
    // two checks enclose the moment from both sides.
    runSeconds(4.7 - engine::Time::time());
    EXPECT_FALSE(CheckForUpdate::instance->downloadImageAgain);
    EXPECT_EQ(cached("icon_2.jpg"), "<absent>");
    runSeconds(0.5);
    EXPECT_TRUE(CheckForUpdate::instance->downloadImageAgain);
    ASSERT_TRUE(settle());
    EXPECT_EQ(cached("icon_2.jpg"), artBytes("bravo", "icon"));
    // Only what is missing: the cached icons stay as they were, the feature graphics arrive.
    EXPECT_EQ(cached("icon_1.jpg"), png(8, 8));
    EXPECT_EQ(cached("fg_l_1.jpg"), artBytes("alpha", "fg_l"));
    // Nine pictures less the two cached icons leaves seven: the icon of slot 2 and six feature
    // graphics.
    EXPECT_EQ(log.count(LogLevel::Info, "Success"), 7u);

    // The next retry finds all three icons and ends the repetition.
    runSeconds(6);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(p->callForUpdate);
    EXPECT_NE(p->appIcon_2->sprite, DefaultValues::icon_2);
    const size_t selections = retries(log);
    // Twelve seconds cover two more waits of five seconds, so a repetition that was still running
    // would add selections.
    runSeconds(12);
    EXPECT_EQ(retries(log), selections);
    EXPECT_EQ(p->routineCount(), 0u);
}

// A selection reloads the panel only while it is shown in the running scene: hidden, or gone with
// its scene, it is not reached and the selection says there is none.
TEST_F(MoreGamesTest, ASelectionReloadsOnlyAShownPanel) {
    cacheIcons({1, 2, 3});
    // Version 0 equals a version that was never stored, so reading this catalogue starts no
    // downloads that could mix with the selections made by hand below.
    serveCatalogue(json::array(
        {game(kOwnId, "alpha", "bravo", "charlie", 0), game("alpha"), game("bravo"), game("charlie")}));
    startGame(server->https(""), kOwnId, "Menu");
    ASSERT_TRUE(runUntil([&] { return CheckForUpdate::instance->catalogue().gameInfo.has_value(); }, 20, 20));
    MoreGames* p = panel();
    ASSERT_NE(p, nullptr);
    const std::string loaded = "Loaded Data from: " + shown(engine::Files::dataFile("icon_1.jpg"));
    const std::string missing = "MissingPanel: No active more-games panel in the current scene (at "
                                "CheckForUpdate.UpdateGameInfoForUsing)";
    // The cases build on each other: "shown again" undoes "hidden", and the one that leaves the
    // scene has to stay last, because `p` is not valid after it.
    const struct {
        const char* what;
        std::function<void()> change;
        bool reloaded;
    } cases[] = {
        {"shown", [] {}, true},
        {"hidden", [&] { p->gameObject().setActive(false); }, false},
        {"shown again", [&] { p->gameObject().setActive(true); }, true},
        {"its scene gone", [&] { ASSERT_TRUE(rt->sceneManager().load("Plain")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frames(1);
        // Starts capturing only after the change and a frame, so lines logged while the panel is
        // being switched don't count towards the selection.
        engine::LogCapture log;
        CheckForUpdate::instance->UpdateGameInfoForUsing();
        EXPECT_EQ(log.count(LogLevel::Info, loaded), c.reloaded ? 1u : 0u);
        EXPECT_EQ(log.contains(LogLevel::Info, missing), !c.reloaded);
    }
}

TEST_F(MoreGamesTest, OfflineOneRetryFailsLogsWhyAndNothingFollows) {
    // Nothing is expected to answer at this local address, so the catalogue is never read and the
    // panel has no cached icons either.
    startGame("https://127.0.0.1:9", kOwnId, "Menu");
    engine::LogCapture log;
    runSeconds(0.2);
    ASSERT_TRUE(settle());
    // Together with the first 0.2 s this passes the five-second mark once, which allows exactly
    // one retry.
    runSeconds(5.5);
    EXPECT_EQ(log.count(LogLevel::Info, "No promotion catalogue has been read in this run"), 1u);
    EXPECT_EQ(retries(log), 1u);
    runSeconds(12);
    EXPECT_EQ(retries(log), 1u);
    EXPECT_EQ(panel()->routineCount(), 0u);
    // The icons are still missing, so the panel goes on reporting the need although its routine
    // has ended.
    EXPECT_TRUE(panel()->callForUpdate);
}

TEST_F(MoreGamesTest, LeavingTheMenuBeforeFiveSecondsCancelsTheRetry) {
    startGame("https://127.0.0.1:9", kOwnId, "Menu");
    engine::LogCapture log;
    runSeconds(3);
    ASSERT_TRUE(panel()->callForUpdate);
    ASSERT_TRUE(rt->sceneManager().load("Plain"));
    // Three seconds before leaving and six after make nine, well past the point where the retry
    // was due. The wait must therefore have ended with the panel's scene.
    runSeconds(6);
    EXPECT_EQ(retries(log), 0u);
    EXPECT_FALSE(CheckForUpdate::instance->downloadImageAgain);
}

TEST_F(MoreGamesTest, StoreButtonsOpenTheirSlotsLinkWithAClickAndOtherIdsDoNothing) {
    // Only slot 2 gets a saved link, so slots 1 and 3 show what happens without one.
    engine::Prefs::SetString("GameAdAppUrl_2", "https://play.example.com/store/apps/details?id=bravo");
    ASSERT_TRUE(rt->sceneManager().load("Menu"));
    frames(1);
    MoreGames* p = panel();
    ASSERT_NE(AudioController::instance, nullptr);
    const struct {
        int id;
        const char* opens; // null: nothing happens
    } cases[] = {
        {3, kDeveloperPage}, // never saved: the makers' page
        {1, kDeveloperPage}, // never saved, and no fallback link of its own
        {2, "https://play.example.com/store/apps/details?id=bravo"},
        {0, nullptr},
        {4, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Clears the links opened by the case before, since the whole list is compared below and
        // exactly one link is allowed.
        engine::Device::clearOpenedUrls();
        const int click = AudioController::instance->uiButtonSoundFileId;
        p->GoToGameStore(c.id);
        if (c.opens) {
            EXPECT_EQ(engine::Device::openedUrls(), std::vector<std::string>{c.opens});
            // The id changes when a new sound is started, so a different value stands for an
            // audible click and an equal one for silence.
            EXPECT_NE(AudioController::instance->uiButtonSoundFileId, click);
        } else {
            EXPECT_TRUE(engine::Device::openedUrls().empty());
            EXPECT_EQ(AudioController::instance->uiButtonSoundFileId, click);
        }
    }
}

TEST_F(MoreGamesTest, ThePanelOpensAndClosesTheFullScreenPromotion) {
    ASSERT_TRUE(rt->sceneManager().load("Menu"));
    frames(1);
    panel()->ShowAd();
    EXPECT_NE(engine::find("CanvasCrossPromotion"), nullptr);
    panel()->CloseAd();
    // Closing takes effect by the next frame, so the object is looked for only after one has run.
    frames(1);
    EXPECT_EQ(engine::find("CanvasCrossPromotion"), nullptr);
}

} // namespace
