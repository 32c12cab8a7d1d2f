// The sample yard drawn in a real window under a private X server: the world shows, soldiers,
// pickups and props have their colours where the camera puts them, and the held gun is drawn by
// the weapon camera over the world, even with its muzzle inside a wall.
#include "engine/anim/Animator.h"
#include "engine/render/XvfbServer.h"

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"
#include "packages/shooter/FpsPlayer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace engine;

struct Rgb {
    int r, g, b;
};

class SampleRender : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb_.start(1280, 720));
        RuntimeOptions o;
        o.headless = false;
        o.assetsDir = GSA_ASSETS_ROOT;
        o.seed = 3;
        rt_ = std::make_unique<Runtime>(o);
        ASSERT_NE(Window::current(), nullptr);
        SceneManager::loadScene("ShooterSample");
        ASSERT_NE(find("Player/FPS Player"), nullptr);
        for (int i = 0; i < 3; ++i)
            rt_->tick(1.0 / 60);
    }
    void TearDown() override { rt_.reset(); }

    void capture() {
        rt_->system<RenderSystem>()->captureNextFrame([&](const std::vector<uint8_t>& px, int w, int h) {
            pixels_ = px;
            width_ = w;
            height_ = h;
        });
        rt_->tick(1.0 / 60);
        ASSERT_EQ(width_, 1280);
        ASSERT_EQ(height_, 720);
    }
    Rgb at(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The pixel where a camera sees the centre of an object.
    Rgb seen(const char* camera, const char* object) const {
        GameObject* cam = find(camera);
        GameObject* o = find(object);
        EXPECT_TRUE(cam && o) << camera << " " << object;
        if (!cam || !o) return {-1, -1, -1};
        return seenAt(camera, o->transform().position(), object);
    }
    // The pixel where a camera sees a point of the world.
    Rgb seenAt(const char* camera, const Vec3& point, const char* what) const {
        GameObject* cam = find(camera);
        EXPECT_TRUE(cam) << camera;
        if (!cam) return {-1, -1, -1};
        const Vec3 s = cam->getComponent<Camera>()->worldToScreenPoint(point);
        EXPECT_GT(s.z, 0) << what << " is behind " << camera;
        return at(int(s.x), int(s.y));
    }

    testing_support::XvfbServer xvfb_;
    std::unique_ptr<Runtime> rt_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

constexpr const char* kMain = "Player/FPS Player/Main Camera";
constexpr const char* kGunCam = "Player/FPS Player/Main Camera/Weapon Camera";

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << c.r << "," << c.g << "," << c.b;
}
bool dark(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 70;
}

TEST_F(SampleRender, YardSoldiersPickupsAndPropsShowAndTheGunIsDrawnOverThem) {
    capture();
    std::set<uint32_t> colours;
    for (int y = 0; y < height_; y += 7)
        for (int x = 0; x < width_; x += 7) {
            const Rgb c = at(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
        }
    EXPECT_GT(colours.size(), 150u) << "the frame looks blank";
    const Rgb sky = at(640, 40);
    EXPECT_TRUE(sky.b > sky.r + 20) << "sky " << sky;

    // The soldier's olive uniform, the first-aid kit's white, the barrel's red, the ammo can's brass.
    // The uniform where the modelled body's thigh is drawn, halfway from the hip to the knee.
    Vec3 hip, knee;
    Quat turn;
    auto* body = find("Enemies/Soldier 2/Body")->getComponent<engine::Animator>();
    ASSERT_TRUE(body && body->boneWorld("UpperLeg.R", hip, turn) && body->boneWorld("LowerLeg.R", knee, turn));
    const Rgb uniform = seenAt(kMain, (hip + knee) * 0.5f, "the soldier's thigh");
    EXPECT_TRUE(uniform.g > uniform.b + 10 && uniform.g < 140) << "uniform " << uniform;
    const Rgb kit = seen(kMain, "Props/Health");
    EXPECT_TRUE(kit.r > 170 && kit.g > 170 && kit.b > 170) << "kit " << kit;
    const Rgb barrel = seen(kMain, "Props/Barrel 1/Band");
    EXPECT_TRUE(barrel.r > barrel.g + 40 && barrel.r > barrel.b + 80) << "barrel " << barrel;
    const Rgb ammo = seen(kMain, "Props/Ammo/Can");
    EXPECT_TRUE(ammo.r > ammo.b + 60 && ammo.g > ammo.b + 40) << "ammo can " << ammo;

    // The rifle in hand, where the weapon camera puts it.
    const Rgb gun = seen(kGunCam, "Player/FPS Weapons/AK47/Receiver");
    EXPECT_TRUE(dark(gun)) << "gun " << gun;
}

TEST_F(SampleRender, TheGunStaysInFrontWithItsMuzzleInsideAWall) {
    // Up against the yard's sunlit north wall, facing it: the barrel reaches into the wall.
    GameObject* body = find("Player/FPS Player");
    body->transform().setPosition(Vec3(8, 0, 19.9f));
    body->getComponent<shooter::FpsPlayer>()->setLook(0, 0);
    rt_->tick(1.0 / 60);
    capture();
    GameObject* barrel = find("Player/FPS Weapons/AK47/Barrel");
    ASSERT_NE(barrel, nullptr);
    ASSERT_GT(barrel->transform().position().z, 20.7f) << "the barrel's middle is inside the wall";
    const Rgb wall = at(640, 200);
    EXPECT_TRUE(wall.r > 100 && std::abs(wall.r - wall.b) < 40) << "wall " << wall;
    const Rgb gun = seen(kGunCam, "Player/FPS Weapons/AK47/Barrel");
    EXPECT_TRUE(dark(gun)) << "barrel " << gun;
}

} // namespace
