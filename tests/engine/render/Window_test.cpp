// The real window under a private X server with Mesa's software renderer: the sample scene is drawn
// and its screenshot shows the interface where the layout puts it.
#include "engine/render/XvfbServer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace engine;

std::shared_ptr<Texture> readPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = Texture::create(2, 2);
    return t->loadImage(bytes) ? t : nullptr;
}

struct Rgb {
    int r, g, b;
};
Rgb at(const Texture& t, Vec2 p) {
    const uint32_t v = t.pixel(int(p.x), int(p.y));
    return {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255)};
}
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb_.start(1280, 1280));
        dir_ = std::filesystem::temp_directory_path() / ("gsa-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    testing_support::XvfbServer xvfb_;
    std::filesystem::path dir_;
};

// Screen pixel (top-left origin) of a point in a rectangle's local space, from the last layout.
Vec2 screenOf(GameObject& o, Vec2 local) {
    const Vec4 w = ui::RectTransform::of(o).worldMatrix * Vec4(local, 0, 1);
    return {w.x, float(Screen::height()) - w.y};
}

TEST_F(WindowTest, SampleSceneScreenshotShowsTheInterfaceWhereTheLayoutSaysAndTheWorldBehind) {
    RuntimeOptions o;
    o.headless = false;
    o.assetsDir = GSA_ASSETS_ROOT;
    o.screenshotFile = (dir_ / "sample.png").string();
    o.screenshotFrame = 3;
    Runtime rt(o);
    ASSERT_NE(Window::current(), nullptr);
    ASSERT_TRUE(rt.sceneManager().load("RenderSample"));
    for (int i = 0; i < 10 && !rt.quitRequested(); ++i)
        rt.tick(1.0 / 60);
    ASSERT_TRUE(rt.quitRequested());
    auto shot = readPng(o.screenshotFile);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);

    std::set<uint32_t> colours;
    for (int y = 0; y < shot->height(); y += 7)
        for (int x = 0; x < shot->width(); x += 7)
            colours.insert(shot->pixel(x, y));
    EXPECT_GT(colours.size(), 200u) << "the frame looks blank";

    ui::UiSystem::get()->layout();
    GameObject* canvas = rt.activeScene().findRoot("Canvas");
    GameObject* play = canvas->findPath("PlayButton");
    const ui::Rect r = ui::RectTransform::of(*play).rect();
    const Rgb orange{255, 128, 0};
    // Inside the button near its corners, clear of the label: orange. Just outside: not.
    for (Vec2 inset :
         {Vec2(6, 6), Vec2(r.width - 6, 6), Vec2(6, r.height - 6), Vec2(r.width - 6, r.height - 6)})
        EXPECT_TRUE(near(at(*shot, screenOf(*play, r.min() + inset)), orange, 6))
            << inset.x << "," << inset.y;
    for (Vec2 outside : {Vec2(-6, r.height / 2), Vec2(r.width / 2, r.height + 6)})
        EXPECT_FALSE(near(at(*shot, screenOf(*play, r.min() + outside)), orange, 40))
            << outside.x << "," << outside.y;
    // The label's dark text lies in the button's middle.
    int dark = 0;
    for (float x = r.x; x < r.x + r.width; x += 2) {
        const Rgb c = at(*shot, screenOf(*play, {x, r.y + r.height / 2}));
        dark += c.r < 80 && c.g < 80;
    }
    EXPECT_GT(dark, 5);
    // The ring is filled from the bottom clockwise to 70%: its left side shows, its lower right not.
    GameObject* ring = canvas->findPath("Ring");
    const Rgb cyan{51, 230, 255};
    EXPECT_TRUE(near(at(*shot, screenOf(*ring, {-40, 0})), cyan, 20));
    EXPECT_FALSE(near(at(*shot, screenOf(*ring, {28, -28})), cyan, 60));
    // The weapon camera draws the dark gun over the world.
    GameObject* gun = rt.activeScene().findRoot("Main Camera")->findPath("Weapon Camera/Gun");
    auto* weaponCam = gun->parent()->getComponent<Camera>();
    const Vec3 g = weaponCam->worldToScreenPoint(gun->transform().position());
    const Rgb gc = at(*shot, {g.x, g.y});
    EXPECT_TRUE(gc.r < 70 && gc.g < 70 && gc.b < 70) << gc.r << " " << gc.g << " " << gc.b;
}

// The frame's figures count what the device was asked to draw: one instanced draw per mesh and look,
// each instance's triangles, and the sun's depth pass with its own draws; nothing unlit casts.
TEST_F(WindowTest, FrameStatsCountDrawsTrianglesAndShadowPasses) {
    RuntimeOptions o;
    o.headless = false;
    o.width = 640;
    o.height = 360;
    Runtime rt(o);
    ASSERT_NE(Window::current(), nullptr);
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>()->clearFlags = CameraClear::SolidColor;
    cam->transform().setPosition({0, 8, -20});
    cam->transform().setLocalEulerAngles({20, 0, 0});
    auto prop = [](PrimitiveType type, float x, bool unlit) {
        auto* r = GameObject::create("Prop")->addComponent<MeshRenderer>();
        r->mesh = Mesh::primitive(type);
        r->material.unlit = unlit;
        r->transform().setPosition({x, 0.5f, 0});
        return r;
    };
    for (int i = 0; i < 10; ++i)
        prop(PrimitiveType::Box, float(i) * 1.5f - 7, false);
    for (int i = 0; i < 3; ++i)
        prop(PrimitiveType::Sphere, float(i) * 2 - 2, false);
    prop(PrimitiveType::Sphere, 6, true); // its own look: a draw of its own, and no shadow
    const long long box = static_cast<long long>(Mesh::primitive(PrimitiveType::Box)->indices.size() / 3);
    const long long sphere = static_cast<long long>(Mesh::primitive(PrimitiveType::Sphere)->indices.size() / 3);
    rt.tick(1.0 / 60);
    auto* renderer = rt.system<RenderSystem>();
    const RenderSystem::FrameStats& none = renderer->frameStats();
    EXPECT_EQ(none.shadowPasses, 0) << "no sun, no shadow";
    EXPECT_EQ(none.drawCalls, 3);
    EXPECT_EQ(none.triangles, 10 * box + 4 * sphere);

    GameObject::create("Sun")->addComponent<Light>()->transform().setLocalEulerAngles({50, -30, 0});
    rt.tick(1.0 / 60);
    const RenderSystem::FrameStats& s = renderer->frameStats();
    EXPECT_EQ(s.shadowPasses, 1);
    EXPECT_EQ(s.shadowDrawCalls, 2);
    EXPECT_EQ(s.shadowTriangles, 10 * box + 3 * sphere);
    EXPECT_EQ(s.drawCalls, 3 + 2);
    EXPECT_EQ(s.triangles, 10 * box + 4 * sphere + s.shadowTriangles);

    // Lamps: one that casts adds a pass over what it reaches (the far box is out of its reach);
    // one that does not adds none.
    auto lamp = [](Vec3 at, bool shadows) {
        auto* l = GameObject::create("Lamp")->addComponent<Light>();
        l->lightType = LightType::Point;
        l->range = 8;
        l->shadows = shadows;
        l->transform().setPosition(at);
    };
    lamp({0, 4, 0}, false);
    rt.tick(1.0 / 60);
    EXPECT_EQ(renderer->frameStats().shadowPasses, 1);
    prop(PrimitiveType::Box, 40, false);
    lamp({0, 4, 0}, true);
    rt.tick(1.0 / 60);
    const RenderSystem::FrameStats& lit = renderer->frameStats();
    EXPECT_EQ(lit.shadowPasses, 2);
    EXPECT_EQ(lit.shadowDrawCalls, 4);
    EXPECT_EQ(lit.shadowTriangles, (11 * box + 3 * sphere) + (10 * box + 3 * sphere));
}

// Mean brightness (0..255) of the world part of a captured frame, above the interface's bottom row.
float meanBrightness(const std::vector<uint8_t>& rgba, int w, int h) {
    double sum = 0;
    int n = 0;
    for (int y = h / 4; y < h * 3 / 4; y += 3)
        for (int x = 0; x < w; x += 3) {
            const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    return float(sum / n);
}

TEST_F(WindowTest, NightSettingsDarkenTheWorldAndFogHidesTheDistance) {
    RuntimeOptions o;
    o.headless = false;
    o.assetsDir = GSA_ASSETS_ROOT;
    Runtime rt(o);
    ASSERT_TRUE(rt.sceneManager().load("RenderSample"));
    rt.tick(1.0 / 60);
    auto* renderer = rt.system<RenderSystem>();
    float day = 0, night = 0, fogged = 0;
    renderer->captureNextFrame(
        [&](const std::vector<uint8_t>& px, int w, int h) { day = meanBrightness(px, w, h); });
    rt.tick(1.0 / 60);
    auto* settings = rt.activeScene().findRoot("Lighting")->getComponent<RenderSettings>();
    settings->ambientLight = {0.05f, 0.06f, 0.1f, 1};
    settings->fogColor = {0.02f, 0.03f, 0.06f, 1};
    rt.activeScene().findRoot("Sun")->getComponent<Light>()->intensity = 0.15f;
    renderer->captureNextFrame(
        [&](const std::vector<uint8_t>& px, int w, int h) { night = meanBrightness(px, w, h); });
    rt.tick(1.0 / 60);
    // Thick fog of the sky's colour: the far walls fade into it, so the frame is nearly uniform.
    settings->fogColor = {0.5f, 0.5f, 0.5f, 1};
    settings->fogStartDistance = 0;
    settings->fogEndDistance = 0.5f;
    std::vector<uint8_t> foggy;
    renderer->captureNextFrame([&](const std::vector<uint8_t>& px, int w, int h) {
        fogged = meanBrightness(px, w, h);
        foggy = px;
    });
    rt.tick(1.0 / 60);
    EXPECT_GT(day, 90) << night << " " << fogged;
    EXPECT_LT(night, day * 0.35f);
    ASSERT_FALSE(foggy.empty());
    EXPECT_NEAR(fogged, 127, 8);
}

TEST_F(WindowTest, GameWritesAScreenshotOfFrameNAndQuits) {
    struct Case {
        const char* extra;
        int width, height;
    } cases[] = {{"", 1280, 720}, {" --portrait", 720, 1280}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.extra);
        const std::string file = (dir_ / "game.png").string();
        std::filesystem::remove(file);
        const std::string cmd = std::string(GSA_TEST_BIN_DIR) + "/granite-squad --screenshot " + file +
                                " --frames 4 --data-dir " + (dir_ / "data").string() + k.extra +
                                " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        auto shot = readPng(file);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->width(), k.width);
        EXPECT_EQ(shot->height(), k.height);
    }
}

TEST(RenderHeadless, ScreenshotWithoutAWindowIsLoggedAndQuits) {
    RuntimeOptions o;
    o.screenshotFile = "unused.png";
    o.screenshotFrame = 2;
    Runtime rt(o);
    LogCapture log;
    rt.tick(1.0 / 60);
    EXPECT_FALSE(rt.quitRequested());
    rt.tick(1.0 / 60);
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "No screenshot without a window: unused.png"));
    EXPECT_FALSE(std::filesystem::exists("unused.png"));
}

} // namespace
