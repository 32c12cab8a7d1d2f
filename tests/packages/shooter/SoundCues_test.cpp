// On-screen cues for the sounds that matter: which sound events give a cue, where on the ring it
// shows, that it fades, and that nothing shows while the setting is off.
#include "ShooterFixture.h"

#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/shooter/SoundCues.h"

namespace shooter::testing {
namespace {

class SoundCuesTest : public ShooterTest {
  protected:
    void SetUp() override {
        floor();
        rig = player(); // at the origin, facing +Z
        GameObject* ui = GameObject::create("PlayerUI");
        ui->setActive(false);
        cues = ui->addComponent<SoundCues>();
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = GameObject::create("Cue" + std::to_string(i), ui);
            slot->addComponent<engine::ui::RectTransform>();
            GameObject::create("Arrow", slot)->addComponent<engine::ui::Image>();
            GameObject::create("Label", slot)->addComponent<engine::ui::Text>();
            cues->slots.push_back(slot);
        }
        ui->setActive(true);
        engine::Prefs::SetInt("SoundCues", 1);
        frame();
    }
    GameObject* slot(size_t i) { return cues->slots[i].get(); }
    std::string label(size_t i) { return slot(i)->findChild("Label")->getComponent<engine::ui::Text>()->text; }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (size_t i = 0; i < cues->slots.size(); ++i)
            if (!cues->shownCue(i).empty()) out.push_back(cues->shownCue(i));
        return out;
    }
    PlayerRig rig;
    SoundCues* cues = nullptr;
};

TEST_F(SoundCuesTest, OnlyTheSoundsThatMatterGiveACue) {
    struct Case {
        const char* sound;
        Vec3 at;
        const char* cue; // "" for none
    } cases[] = {
        {"GrenadeLanded", Vec3(3, 0, 3), "GRENADE"},    {"GrenadeLanded", Vec3(0, 0, 30), ""}, // far off
        {"Explosion", Vec3(-10, 0, 10), "EXPLOSION"},   {"Explosion", Vec3(0, 0, 80), ""},
        {"EnemyFire", Vec3(30, 1, 0), "GUNFIRE"},       {"EnemyFire", Vec3(0, 1, -40), "GUNFIRE"},
        {"EnemyFire", Vec3(2, 1, 30), ""},  // in front: the player sees the muzzle flash
        {"EnemyFire", Vec3(0, 1, -200), ""}, // too far to matter
        {"EnemyFootstep", Vec3(1, 0, -6), "FOOTSTEPS"}, {"EnemyFootstep", Vec3(0, 0, 6), ""}, // in sight
        {"EnemyFootstep", Vec3(0, 0, -40), ""},          {"Reload", Vec3(0, 0, -2), ""},
        {"Footstep", Vec3(0, 0, -1), ""},                {"EnemyAlert", Vec3(0, 0, -5), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.z));
        run(3); // every earlier cue has gone
        ASSERT_TRUE(shown().empty());
        playSound(c.sound, c.at);
        frame();
        if (*c.cue) {
            ASSERT_EQ(shown(), std::vector<std::string>{c.cue});
            EXPECT_TRUE(slot(0)->activeSelf());
            EXPECT_EQ(label(0), c.cue);
        } else {
            EXPECT_TRUE(shown().empty());
            EXPECT_FALSE(slot(0)->activeSelf());
        }
    }
}

TEST_F(SoundCuesTest, ACueSitsOnTheRingOnTheSoundsBearingAndFades) {
    rig.player->setLook(90, 0); // facing +X: a shot from +Z comes from the left
    frame();
    playSound("EnemyFire", Vec3(0, 1, 20));
    frame();
    ASSERT_EQ(cues->shownCue(0), "GUNFIRE");
    EXPECT_NEAR(cues->shownBearing(0), -90, 0.5f);
    const engine::Vec2 p = engine::ui::RectTransform::of(*slot(0)).anchoredPosition;
    EXPECT_NEAR(p.x, -cues->radius, 0.5f);
    EXPECT_NEAR(p.y, 0, 0.5f);
    const float arrowTurn = glm::degrees(glm::roll(slot(0)->findChild("Arrow")->transform().localRotation()));
    EXPECT_NEAR(arrowTurn, 90, 0.5f) << "pointing left, outwards (interface turns anticlockwise)";

    EXPECT_FLOAT_EQ(cues->shownOpacity(0), 1);
    run(cues->duration * 0.75);
    EXPECT_GT(cues->shownOpacity(0), 0);
    EXPECT_LT(cues->shownOpacity(0), 1);
    EXPECT_LT(slot(0)->findChild("Label")->getComponent<engine::ui::Text>()->color.a, 1);
    run(cues->duration * 0.3);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(slot(0)->activeSelf());
}

// Held upright the screen is narrow and its sides hold the touch controls: the ring draws in.
TEST_F(SoundCuesTest, OnAScreenHeldUprightTheRingIsSmaller) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    struct Case {
        int width, height;
        float radius;
    } cases[] = {{1280, 720, cues->radius}, {720, 1280, cues->portraitRadius}, {1024, 1024, cues->radius}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::setSize(c.width, c.height);
        run(3);
        playSound("EnemyFire", Vec3(-30, 1, 0));
        frame();
        ASSERT_EQ(cues->shownCue(0), "GUNFIRE");
        EXPECT_NEAR(glm::length(engine::ui::RectTransform::of(*slot(0)).anchoredPosition), c.radius, 0.5f);
    }
    EXPECT_LT(cues->portraitRadius, cues->radius);
    engine::Screen::setSize(w, h);
}

TEST_F(SoundCuesTest, RepeatsFromOneSideRefreshOneCueAndOthersTakeFreeSlotsThenTheOldest) {
    playSound("EnemyFire", Vec3(20, 1, 0));
    run(0.2);
    playSound("EnemyFire", Vec3(20, 1, -3)); // the same gun, a little further round
    frame();
    EXPECT_EQ(shown(), std::vector<std::string>{"GUNFIRE"}) << "a burst is one cue, not one a shot";
    playSound("EnemyFire", Vec3(-20, 1, 0)); // another gun on the other side
    run(0.1);
    playSound("GrenadeLanded", Vec3(1, 0, 1));
    run(0.1);
    EXPECT_EQ(shown().size(), 3u);
    playSound("EnemyFootstep", Vec3(0, 0, -5));
    frame();
    // The first gunfire was shown longest and gives way.
    EXPECT_EQ(cues->shownCue(0), "FOOTSTEPS");
    EXPECT_EQ(cues->shownCue(1), "GUNFIRE");
    EXPECT_EQ(cues->shownCue(2), "GRENADE");
    // The grenade's cue stays while its fuse may still burn, after the others have gone.
    run(cues->duration + 0.1);
    EXPECT_EQ(shown(), std::vector<std::string>{"GRENADE"});
}

TEST_F(SoundCuesTest, NothingShowsWhileTheSettingIsOffOrThePlayerIsDead) {
    engine::Prefs::SetInt("SoundCues", 0);
    playSound("GrenadeLanded", Vec3(1, 0, 1));
    frame();
    EXPECT_TRUE(shown().empty());
    engine::Prefs::SetInt("SoundCues", 1);
    rig.player->applyDamage(500);
    playSound("GrenadeLanded", Vec3(1, 0, 1));
    frame();
    EXPECT_TRUE(shown().empty());
}

TEST_F(SoundCuesTest, AGrenadeThrownAtTheFeetWarnsWhenItLands) {
    rig.player->setLook(0, -80); // looking almost straight down
    frame();
    rig.grenade->ammo = 1;
    rig.grenade->fuse = 5;
    Aim aim;
    aim.origin = rig.player->eyePosition();
    aim.direction = rig.player->aimDirection();
    aim.ignore = aim.shooter = &rig.player->gameObject();
    ASSERT_TRUE(rig.grenade->tryFire(aim).fired);
    EXPECT_TRUE(shown().empty()) << "thrown, not yet landed";
    run(1.5);
    EXPECT_EQ(shown(), std::vector<std::string>{"GRENADE"});
}

} // namespace
} // namespace shooter::testing
