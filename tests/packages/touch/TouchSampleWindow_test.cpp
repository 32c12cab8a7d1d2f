// The touch sample scene in a real window under a private X server with Mesa's software renderer:
// the screenshot shows the joystick, the fire button and the banner where their layout puts them.
#include "engine/render/XvfbServer.h"

#include "packages/mediation/Mediation.h"
#include "packages/touch/TouchSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/image/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace engine;

struct Rgb {
    int r, g, b;
    int brightness() const { return (r + g + b) / 3; }
};

class TouchSampleWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb_.start(1280, 1280));
        dir_ = std::filesystem::temp_directory_path() / ("gsa-touch-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Runs the sample scene to its screenshot; the runtime stays for reading the layout.
    std::unique_ptr<Runtime> run(std::map<std::string, std::string> flags = {}) {
        RuntimeOptions o;
        o.headless = false;
        o.assetsDir = GSA_ASSETS_ROOT;
        o.dataDir = (dir_ / "data").string();
        o.screenshotFile = (dir_ / "touch.png").string();
        o.screenshotFrame = 4;
        o.flags = std::move(flags);
        o.flags["audio"] = "off";
        auto rt = std::make_unique<Runtime>(o);
        EXPECT_NE(Window::current(), nullptr);
        EXPECT_TRUE(rt->sceneManager().load("TouchSample"));
        for (int i = 0; i < 10 && !rt->quitRequested(); ++i)
            rt->tick(1.0 / 60);
        EXPECT_TRUE(rt->quitRequested());
        std::ifstream in(o.screenshotFile, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        shot_ = Texture::create(2, 2);
        if (!shot_->loadImage(bytes)) shot_ = nullptr;
        return rt;
    }
    Rgb at(Vec2 p) const {
        const uint32_t v = shot_->pixel(int(p.x), int(p.y));
        return {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255)};
    }

    testing_support::XvfbServer xvfb_;
    std::filesystem::path dir_;
    std::shared_ptr<Texture> shot_;
};

TEST_F(TouchSampleWindowTest, JoystickFireButtonAndBannerAreDrawnWhereTheirLayoutSays) {
    auto rt = run();
    ASSERT_NE(shot_, nullptr);
    ASSERT_EQ(shot_->width(), Screen::width());
    ASSERT_EQ(shot_->height(), Screen::height());

    const auto shapes = touch::TouchSystem::current()->shapes();
    auto shape = [&](touch::TouchShape::Kind k) {
        for (const auto& s : shapes)
            if (s.kind == k) return s;
        ADD_FAILURE() << "no such shape";
        return touch::TouchShape{k, {0, 0}, 0, false, ""};
    };
    // The joystick: a light knob in the middle of a dark base with a light rim; the world outside.
    const auto base = shape(touch::TouchShape::Kind::JoystickBase);
    const Vec2 c = base.center;
    const float r = base.radius;
    ASSERT_GT(r, 20);
    const int knob = at(c).brightness(), inner = at(c + Vec2(0, r * 0.6f)).brightness(),
              rim = at(c + Vec2(0, r * 0.86f)).brightness(), outside = at(c + Vec2(0, r * 1.3f)).brightness();
    EXPECT_GT(knob, inner + 40);
    EXPECT_GT(rim, inner + 30);
    EXPECT_GT(rim, outside + 15);
    EXPECT_NEAR(at(c + Vec2(-r * 0.6f, 0)).brightness(), inner, 12); // round: the same on every side

    // The fire button: red inside its circle, clear of its label; the world just outside.
    const auto fire = shape(touch::TouchShape::Kind::FireButton);
    for (Vec2 d : {Vec2(0, 0.6f), Vec2(0, -0.6f), Vec2(0.62f, 0), Vec2(-0.62f, 0)}) {
        const Rgb p = at(fire.center + d * fire.radius);
        EXPECT_TRUE(p.r > p.g + 60 && p.r > p.b + 60)
            << d.x << "," << d.y << ": " << p.r << " " << p.g << " " << p.b;
    }
    const Rgb beyond = at(fire.center + Vec2(fire.radius * 1.25f, 0));
    EXPECT_FALSE(beyond.r > beyond.g + 60 && beyond.r > beyond.b + 60);
    // Its label is white in its middle.
    int white = 0;
    for (float x = -fire.radius * 0.5f; x < fire.radius * 0.5f; x += 1)
        white += at(fire.center + Vec2(x, 0)).brightness() > 200;
    EXPECT_GT(white, 5);

    // The banner: the full width at the bottom, in its adaptive height, light where it has no text.
    const auto banner = mediation::Mediation::instance().bannerRect();
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner.w, float(Screen::width()));
    EXPECT_EQ(banner.y + banner.h, float(Screen::height()));
    for (float x : {banner.w * 0.2f, banner.w * 0.3f, banner.w * 0.75f}) {
        const Rgb p = at({x, banner.y + banner.h * 0.5f});
        EXPECT_GT(p.brightness(), 230) << x;
    }
    int texts = 0; // the network's name is written in dark letters across its middle
    for (float x = banner.w * 0.4f; x < banner.w * 0.6f; x += 1)
        texts += at({x, banner.y + banner.h * 0.5f}).brightness() < 90;
    EXPECT_GT(texts, 5);
    EXPECT_LT(at({banner.w * 0.3f, banner.y - 4}).brightness(), 200); // the game above it
}

TEST_F(TouchSampleWindowTest, RewardedVideoCoversTheGameWithItsCountdownAndSkipButton) {
    auto rt = run({{"ad-preview", "rewarded"}});
    ASSERT_NE(shot_, nullptr);
    const int w = Screen::width(), h = Screen::height();
    ASSERT_TRUE(mediation::Mediation::instance().canSkip());
    // Nothing of the game shows: the corners are the advert's near-black.
    for (Vec2 p : {Vec2(w * 0.5f, 110), Vec2(w * 0.1f, h * 0.5f), Vec2(w * 0.9f, h * 0.5f)})
        EXPECT_LT(at(p).brightness(), 20) << p.x << "," << p.y;
    // The skip button and the countdown are grey panels with white writing.
    const auto skip = mediation::skipButtonRect(w, h);
    EXPECT_NEAR(at({skip.x + 6, skip.y + 6}).brightness(), 50, 20);
    int white = 0;
    for (float x = skip.x; x < skip.x + skip.w; x += 1)
        white += at({x, skip.y + skip.h / 2}).brightness() > 200;
    EXPECT_GT(white, 5);
}

} // namespace
