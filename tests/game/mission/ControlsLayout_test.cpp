// The in-mission controls as shipped: for every kind of mission (by its catalogue flags), on a
// phone, a tall phone with a notch and a tablet, in landscape and in portrait, no two shown controls
// or HUD boxes overlap or touch and each lies inside the safe area. Every saved weapon is owned and
// the health offer and the kill feedback are up, so as many controls show as a fight can show.
#include "support/TestRuntime.h"

#include "game/data/GameData.h"
#include "game/data/StaticKey.h"
#include "game/mission/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/touch/TouchSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Vec2;

// A control as drawn: a circle (touch controls) or a rectangle (the HUD's boxes and buttons), in
// screen pixels with the origin at the bottom left.
struct Shape {
    std::string name;
    bool circle = false;
    Vec2 lo{0, 0}, hi{0, 0}; // rectangle
    Vec2 center{0, 0};
    float radius = 0;
};

// Controls that touch count too: a thumb needs a few pixels between two of them.
bool tooClose(const Shape& a, const Shape& b) {
    constexpr float kGap = 4;
    if (a.circle && b.circle) return glm::length(a.center - b.center) < a.radius + b.radius + kGap;
    if (!a.circle && !b.circle)
        return std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x) > -kGap &&
               std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y) > -kGap;
    const Shape& c = a.circle ? a : b;
    const Shape& r = a.circle ? b : a;
    const Vec2 nearest = glm::clamp(c.center, r.lo, r.hi);
    return glm::length(c.center - nearest) < c.radius + kGap;
}

struct Screen {
    const char* name;
    int width, height; // landscape; portrait swaps them
    engine::SafeAreaInsets notch; // in landscape
};

class ControlsLayout : public ::testing::TestWithParam<std::tuple<Screen, bool>> {
  protected:
    void TearDown() override { engine::Device::setSafeAreaInsets({}); }

    // Every shown control of the HUD and the touch overlay.
    static std::vector<Shape> shownControls(engine::GameObject* hud) {
        std::vector<Shape> out;
        for (int i = 0; i < hud->childCount(); ++i) {
            engine::GameObject* o = hud->child(i);
            // The goal marker floats over the world; the touch controls are read from their overlay.
            if (!o->activeInHierarchy() || o->name() == "MarkerLayer" || o->name() == "TouchControls") continue;
            if (!o->getComponent<engine::ui::Image>()) continue;
            engine::Vec3 c[4];
            engine::ui::RectTransform::of(*o).worldCorners(c);
            out.push_back({o->name(), false, {c[0].x, c[0].y}, {c[2].x, c[2].y}});
        }
        const float h = static_cast<float>(engine::Screen::height());
        for (const auto& s : touch::TouchSystem::current()->shapes()) {
            if (s.kind == touch::TouchShape::Kind::JoystickKnob) continue; // inside its base
            std::string name = s.kind == touch::TouchShape::Kind::JoystickBase ? "Joystick"
                               : s.kind == touch::TouchShape::Kind::FireButton ? "FireButton"
                                                                                : "Button " + s.label;
            Shape shape{name, true};
            shape.center = {s.center.x, h - s.center.y};
            shape.radius = s.radius;
            out.push_back(shape);
        }
        return out;
    }
};

TEST_P(ControlsLayout, NoControlsOverlapInAnyMission) {
    const auto& [screen, portrait] = GetParam();
    testing_support::TestRuntime rt(
        {.seed = 5, .portrait = portrait, .width = screen.width, .height = screen.height});
    const engine::SafeAreaInsets n = screen.notch; // turned with the screen: a portrait notch is on top
    engine::Device::setSafeAreaInsets(portrait ? engine::SafeAreaInsets{n.top, n.left, n.bottom, n.right} : n);
    for (int slot = 3; slot <= 7; ++slot)
        engine::Prefs::SetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, slot), 1);
    ASSERT_TRUE(rt.sceneManager().load("GamePlay"));
    ASSERT_NE(GameData::instance, nullptr);
    const auto catalogue = GameData::instance->allLevelInformation;
    const engine::SafeArea safe = engine::Device::safeArea();

    std::set<std::string> kinds;
    for (size_t n = 1; n <= catalogue.size(); ++n) {
        const auto& r = catalogue[n - 1];
        std::ostringstream kind;
        kind << r.noWeapons << r.premiumWeapon << r.sniperMode << r.grenadeMode << r.escapeMode << r.lowHealth;
        if (!kinds.insert(kind.str()).second) continue; // one mission of each kind
        SCOPED_TRACE("mission " + std::to_string(n));
        engine::Prefs::SetString(StaticKey::LevelToPlay, FormatTwoDigits(static_cast<int>(n)));
        ASSERT_TRUE(rt.sceneManager().load("GamePlay"));
        auto* gm = engine::find("GameManager")->getComponent<GameManager>();
        gm->ObjectiveContinue();
        rt.tick(1.0 / 60);
        gm->healthPackButton->setActive(true);
        engine::find("GamePlayUI")->findChild("HitPanel")->setActive(true);
        rt.tick(1.0 / 60);
        rt.tick(1.0 / 60);

        const auto controls = shownControls(engine::find("GamePlayUI"));
        ASSERT_GE(controls.size(), 8u);
        for (size_t i = 0; i < controls.size(); ++i) {
            const Shape& a = controls[i];
            const Vec2 lo = a.circle ? a.center - Vec2(a.radius) : a.lo;
            const Vec2 hi = a.circle ? a.center + Vec2(a.radius) : a.hi;
            EXPECT_TRUE(lo.x >= safe.x - 0.5f && lo.y >= safe.y - 0.5f && hi.x <= safe.x + safe.width + 0.5f &&
                        hi.y <= safe.y + safe.height + 0.5f)
                << a.name << " leaves the safe area";
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(tooClose(a, controls[j])) << a.name << " overlaps or touches " << controls[j].name;
        }
    }
    EXPECT_GE(kinds.size(), 8u);
}

const Screen kScreens[] = {
    {"phone", 1280, 720, {}},
    // A 19.5:9 phone with its notch on the left in landscape (the top in portrait).
    {"notch", 2340, 1080, {120, 0, 0, 40}},
    {"tablet", 2048, 1536, {}},
};

INSTANTIATE_TEST_SUITE_P(Screens, ControlsLayout, ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_portrait" : "_landscape");
                         });

} // namespace
