// Every button of every menu screen is large enough for a finger and is what a tap on its middle
// hits, in landscape and in portrait, with the banner showing.
#include "game/frontend/FrontEndFixture.h"

#include "engine/core/Objects.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "packages/mediation/Mediation.h"

using namespace frontend_testing;

// Runs the real front end once per orientation and measures its buttons as laid out on screen.
// SetUp fixes the data directory and the orientation before start(), and each test then brings up
// a screen and hands its path to checkButtons. That helper reports size, bounds and hit failures
// itself and returns a count, which the tests compare with a minimum or an exact number so that a
// screen with no buttons cannot pass unnoticed.
class ScreenLayout : public FrontEndTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        dataDir = data.str();
        portrait = GetParam();
        start();
    }

    // Checks the shown buttons of the screen on top; returns how many were checked.
    int checkButtons(const std::string& screen) {
        SCOPED_TRACE(screen);
        step(2);
        auto* ui = engine::ui::UiSystem::get();
        const float screenW = static_cast<float>(engine::Screen::width()),
                    screenH = static_cast<float>(engine::Screen::height());
        int checked = 0;
        engine::GameObject* root = engine::find(screen);
        // ASSERT macros need a void function, so a missing screen is recorded by hand; the 0
        // returned then also fails the caller's count.
        if (!root) {
            ADD_FAILURE() << "no screen " << screen;
            return 0;
        }
        for (auto* b : root->getComponentsInChildren<engine::ui::Button>()) {
            engine::GameObject& o = b->gameObject();
            if (!o.activeInHierarchy()) continue;
            engine::Vec3 c[4];
            engine::ui::RectTransform::of(o).worldCorners(c);
            const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
            // Corners have their origin at the bottom left while raycast takes y from the top,
            // hence the flip: on a screen 720 high, a button from y 100 to 160 has its middle at
            // 130 and is probed at 590.
            const engine::Vec2 middle{(c[0].x + c[2].x) / 2, screenH - (c[0].y + c[2].y) / 2};
            // Only x is tested here, and a button skipped this way is not counted.
            if (middle.x < 0 || middle.x > screenW) continue; // scrolled out of view
            EXPECT_GE(std::min(w, h), 48.0f) << o.path() << " is too small to tap";
            ++checked;
            // Buttons inside a scroll area have been counted and held to the minimum size by now,
            // but may lie partly outside the view, so bounds and hit are not checked for them.
            if (o.getComponentInParent<engine::ui::ScrollRect>()) continue; // scrolls into view
            EXPECT_GE(c[0].x, -0.5f) << o.path();
            EXPECT_LE(c[2].x, screenW + 0.5f) << o.path();
            EXPECT_GE(c[0].y, -0.5f) << o.path();
            EXPECT_LE(c[2].y, screenH + 0.5f) << o.path();
            engine::GameObject* hit = ui->raycast(middle);
            const std::string hitPath = hit ? hit->path() : "nothing";
            // The hit may be a child of the button, such as its label, so the button's path need
            // only be a prefix of the hit path.
            EXPECT_TRUE(hitPath.starts_with(o.path())) << o.path() << " is covered by " << hitPath;
        }
        return checked;
    }
};

TEST_P(ScreenLayout, ButtonsAreLargeAndUncovered) {
    toMenu();
    drive({{"cmd", "ads.configure"},
           {"fill", {{"banner", true}, {"interstitial", false}, {"rewarded", false}}}});
    step(2);
    // Without a banner on screen the cover checks below would prove nothing about it, so the test
    // stops here.
    ASSERT_TRUE(drive({{"cmd", "ads.state"}})["banner"]["shown"].get<bool>());
    EXPECT_GE(checkButtons("Canvas/MainMenu"), 12);
    const struct {
        const char* open;
        const char* screen;
        const char* close;
    } screens[] = {{"ExitScreen", "Canvas/ExitScreen", "No"},
                   {"MoreCashScreen", "Canvas/MoreCashScreen", "MoreCashScreenClose"},
                   {"SettingScreen", "Canvas/SettingScreen", "Back"},
                   {"WeaponScreen", "Canvas/WeaponScreen", "Back"},
                   {"MissionScreen", "Canvas/MissionScreen", nullptr},
                   {"PlayGame", "Canvas/LevelScreen", "BackToMissionScreen"}};
    for (const auto& s : screens) {
        menu(s.open);
        EXPECT_GE(checkButtons(s.screen), 2);
        // MissionScreen has no close entry: it stays open because the next row, PlayGame, leads on
        // from it.
        if (s.close) menu(s.close);
    }
    for (const char* name : {"RewardScreen", "RewardFreeCashScreen", "RewardLevelScreen"}) {
        engine::GameObject* dialog = engine::find("Canvas")->findChild(name);
        dialog->setActive(true); // as the advertising manager shows it after a paid video
        EXPECT_GE(checkButtons(std::string("Canvas/") + name), 1);
        // Hidden again so that it cannot lie over the next dialog when that one is probed.
        dialog->setActive(false);
    }
}

// The loading bar and its percentage sit above the banner, which stays up while the menu loads a
// mission.
TEST_P(ScreenLayout, LoadingBarAndPercentageClearTheBanner) {
    toMenu();
    drive({{"cmd", "ads.configure"},
           {"fill", {{"banner", true}, {"interstitial", false}, {"rewarded", false}}}});
    engine::find("Canvas")->findChild("LoadingScreen")->setActive(true);
    step(2);
    const auto banner = mediation::Mediation::instance().bannerRect(); // top-left origin
    ASSERT_GT(banner.h, 0);
    // For example, on a screen 720 high a banner starting at y 670 has its top at 50, so the bar
    // and the percentage must start at 54 or higher.
    const float bannerTop = static_cast<float>(engine::Screen::height()) - banner.y; // bottom-left origin
    for (const char* part : {"Canvas/LoadingScreen/Bar", "Canvas/LoadingScreen/Progress"}) {
        engine::Vec3 c[4];
        engine::ui::RectTransform::of(*engine::find(part)).worldCorners(c);
        EXPECT_GE(c[0].y, bannerTop + 4) << part << " is under the banner";
    }
}

TEST_P(ScreenLayout, ConsentButtonsAreLargeAndUncovered) {
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    // Just past the two seconds the splash waits before the prompt opens.
    stepSeconds(2.05);
    ASSERT_TRUE(shown("Canvas/GDPR"));
    EXPECT_EQ(checkButtons("Canvas/GDPR"), 3);
    for (const char* title : {"Canvas/Splash/Title", "Canvas/Background/Title"})
        EXPECT_FALSE(shown(title)) << title << " shows around the consent dialog";
    press("Canvas/GDPR/Random");
    EXPECT_TRUE(shown("Canvas/Background/Title")) << "back once answered";
}

INSTANTIATE_TEST_SUITE_P(Orientations, ScreenLayout, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "portrait" : "landscape"; });
