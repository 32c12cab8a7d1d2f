// Level props and triggers: the escape goal, the walk-over pickup, wait zones, the grenade label, the
// edge-climb switch and the two spinning props, in small headless levels.
#include "packages/shooter/ShooterFixture.h"

#include "game/mission/AirConFan.h"
#include "game/mission/DestinationPoint.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/GrenadText.h"
#include "game/mission/ItemRotate.h"
#include "game/mission/PickUpItems.h"
#include "game/mission/WaitOnPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/ui/Text.h"
#include "packages/shooter/ClimbZone.h"

#include <any>
#include <string>

namespace {

using engine::GameObject;
using engine::Vec3;

// Stands in for the mission manager: counts the completions it is asked for.
class MissionStandIn : public engine::Component {
  public:
    int completions = 0;
    void LevelComplete() { ++completions; }
    // Reflection publishes the method under its name. The goal knows nothing of this class, so the
    // string has to stay "LevelComplete" for a completion to be counted.
    static void reflect(engine::Reflect<MissionStandIn>& r) {
        r.action("LevelComplete", &MissionStandIn::LevelComplete);
    }
};
GSA_COMPONENT(MissionStandIn);

// Records the named messages that reach its object.
class MessageRecorder : public engine::Component {
  public:
    int pickUps = 0;
    int activations = 0;
    // Stays null until a PickUpItem message arrives whose argument holds a GameObject pointer.
    GameObject* pickedBy = nullptr;
    void PickUpItem(const engine::MessageArg& arg) {
        ++pickUps;
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // message with another payload is still counted but leaves pickedBy alone.
        if (auto* who = std::any_cast<GameObject*>(&arg)) pickedBy = *who;
    }
    void ActivateObject() { ++activations; }
    static void reflect(engine::Reflect<MessageRecorder>& r) {
        r.message("PickUpItem", &MessageRecorder::PickUpItem)
            .message("ActivateObject", &MessageRecorder::ActivateObject);
    }
};
GSA_COMPONENT(MessageRecorder);

class Props : public shooter::testing::ShooterTest {
  protected:
    // The box is centred on `at`: one at z = 4 with depth 1 reaches from z = 3.5 to 4.5. The
    // tests' run times are worked out from these faces.
    GameObject* triggerBox(const std::string& name, const Vec3& at, const Vec3& size) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return o;
    }
    // A walker that is not the player: a capsule pushed along +Z by `speed` units a second.
    struct Walker : engine::Component {
        float speed = 2;
        void update() override {
            // The small downward part keeps the capsule on the floor. Scaling by the frame time
            // makes the distance depend on game time only: at speed 2, one second covers 2 units.
            if (auto* cc = gameObject().getComponent<engine::CharacterController>())
                cc->move(Vec3(0, -0.5f, speed) * engine::Time::deltaTime());
        }
    };
    // With a parent the walker is no longer its own root, which the wait zone test uses to tell
    // the two names apart.
    GameObject* walker(const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
        GameObject* w = parent ? GameObject::create(name, parent) : GameObject::create(name);
        w->transform().setPosition(at);
        w->addComponent<engine::CharacterController>();
        w->addComponent<Walker>();
        return w;
    }
    // The object's name matters: the goal looks for "GameManager" in the scene, and warns when
    // there is none.
    MissionStandIn* missionManager() {
        return GameObject::create("GameManager")->addComponent<MissionStandIn>();
    }
    engine::LogCapture log_;
};

TEST_F(Props, AnythingEnteringTheEscapeGoalCompletesTheMissionEachTime) {
    floor();
    MissionStandIn* manager = missionManager();
    triggerBox("DestinationPoint(Clone)", Vec3(0, 1, 4), Vec3(3, 2, 1))->addComponent<DestinationPoint>();
    walker("Enemy A", Vec3(-0.8f, 0, 0));
    // After 1 s the walker is at about z = 2, short of the goal's near face at 3.5. Two seconds
    // later it is at about z = 6, through the goal and out, which must count once.
    run(1);
    EXPECT_EQ(manager->completions, 0);
    run(2);
    EXPECT_EQ(manager->completions, 1) << "an enemy completes it as the player would";
    // The second walker starts on the other side of the centre line, still within the goal's 3
    // unit width, so its entry is separate from the first one's.
    walker("Enemy B", Vec3(0.8f, 0, 0));
    run(3);
    EXPECT_EQ(manager->completions, 2) << "a second entry calls again; the manager decides";
}

TEST_F(Props, EscapeGoalWithoutAMissionManagerOnlyWarns) {
    floor();
    triggerBox("DestinationPoint(Clone)", Vec3(0, 1, 2), Vec3(3, 2, 1))->addComponent<DestinationPoint>();
    walker("Enemy", Vec3(0, 0, 0));
    run(2);
    EXPECT_TRUE(
        log_.contains(engine::LogLevel::Warning, "DestinationPoint: no object \"GameManager\" in the scene"));
}

// One touch: the tag and name of the box, then whether messages are expected and whether automatic
// fire should end up on.
struct TouchCase {
    const char* tag;
    const char* name;
    bool messages;
    bool autoFire;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failing parameter, so it
// must stay in the same namespace as TouchCase.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.tag << " " << c.name;
}

// Props already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class WalkOverPickup : public Props, public ::testing::WithParamInterface<TouchCase> {};

// The player walks into a solid box (the touched collider) whose parent also listens: both hear the
// messages, which carry the player's object.
TEST_P(WalkOverPickup, TagAndNameDecideMessagesAndAutoFire) {
    const TouchCase c = GetParam();
    floor();
    shooter::testing::PlayerRig rig = player(Vec3(0), 6);
    GameObject* playerObject = &rig.player->gameObject();
    playerObject->addComponent<PickUpItems>();
    // Off beforehand, so that finding it on afterwards can only come from the touch.
    rig.player->autoFire = false;
    GameObject* holder = GameObject::create("Holder");
    auto* holderHears = holder->addComponent<MessageRecorder>();
    GameObject* box = GameObject::create(c.name, holder);
    box->setTag(c.tag);
    box->transform().setPosition(Vec3(0, 0.5f, 2));
    box->addComponent<engine::BoxCollider>();
    auto* boxHears = box->addComponent<MessageRecorder>();
    engine::input().move = engine::Vec2(0, 1);
    run(1.5);
    // Exactly one, not at least one: the player keeps pushing forward for the whole run, and
    // continued contact must not send the messages again.
    const int expected = c.messages ? 1 : 0;
    EXPECT_EQ(boxHears->pickUps, expected);
    EXPECT_EQ(boxHears->activations, expected);
    EXPECT_EQ(holderHears->pickUps, expected) << "sent upwards";
    EXPECT_EQ(holderHears->activations, expected);
    if (c.messages) {
        EXPECT_EQ(boxHears->pickedBy, playerObject);
    }
    EXPECT_EQ(rig.player->autoFire, c.autoFire);
}

// The tag alone decides the messages, and is case-sensitive. Automatic fire needs the tag and the
// exact name "Pickup_M4(Clone)" as well: the fourth row lacks the suffix and the fifth differs in
// case, so both send messages but leave it off.
INSTANTIATE_TEST_SUITE_P(Touches, WalkOverPickup,
                         ::testing::Values(TouchCase{"Usable", "Pickup_M4(Clone)", true, true},
                                           TouchCase{"Untagged", "Pickup_M4(Clone)", false, false},
                                           TouchCase{"usable", "Pickup_M4(Clone)", false, false},
                                           TouchCase{"Usable", "Pickup_M4", true, false},
                                           TouchCase{"Usable", "pickup_m4(Clone)", true, false},
                                           TouchCase{"Usable", "Pickup_Ammo(Clone)", true, false}),
                         [](const ::testing::TestParamInfo<TouchCase>& i) {
                             // Test names may not hold the brackets found in these object names,
                             // and must be unique, so the index is used.
                             return "Case" + std::to_string(i.index);
                         });

TEST_F(Props, TouchingAUsableObjectWithoutReceiversIsSilent) {
    floor();
    shooter::testing::PlayerRig rig = player(Vec3(0), 6);
    rig.player->gameObject().addComponent<PickUpItems>();
    GameObject* box = GameObject::create("Crate");
    box->setTag("Usable");
    box->transform().setPosition(Vec3(0, 0.5f, 2));
    box->addComponent<engine::BoxCollider>();
    engine::input().move = engine::Vec2(0, 1);
    run(1.5);
    // A message nobody receives must not produce a warning or an error; information lines are
    // allowed.
    for (const engine::LogLine& l : log_.lines())
        EXPECT_EQ(l.level, engine::LogLevel::Info) << l.text;
}

TEST_F(Props, WaitZoneLogsEachVisitAndLeavingStopsTheLinkedPatrolPicking) {
    floor();
    // The guard stands at x = 10, well outside the zone, so only the runner's visit can change it.
    EnemyParts guard = enemy(Vec3(10, 0, 0));
    // Without a positive value at the start, the zero expected after the exit would prove nothing.
    ASSERT_GT(guard.enemy->nextDestinationPickDistance, 0);
    auto* zone = triggerBox("Wait Zone", Vec3(0, 1, 2), Vec3(3, 2, 1))->addComponent<WaitOnPoint>();
    zone->npcAi = guard.enemy;
    GameObject* squad = GameObject::create("Squad");
    walker("Runner", Vec3(0, 0, 0), squad);
    // The zone spans z = 1.5 to 2.5. At 2 units a second the runner is at about 1.6 now, inside;
    // at the end it is near 6.6, well clear, so the exit has been reported.
    run(0.8);
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "WaitOnPoint: trigger enter"));
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "Squad")) << "the visitor's root is named";
    EXPECT_GT(guard.enemy->nextDestinationPickDistance, 0) << "inside: unchanged";
    run(0.5);
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "WaitOnPoint: trigger stay"));
    run(2);
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "WaitOnPoint: trigger exit"));
    EXPECT_EQ(guard.enemy->nextDestinationPickDistance, 0);
    // Whole lines are compared, so this catches a line made up of just the collider's name.
    for (const engine::LogLine& l : log_.lines())
        EXPECT_NE(l.text, "Runner") << "the root's name, not the collider's";
}

class GrenadeLabel : public Props {
  protected:
    void SetUp() override {
        label = GameObject::create("Grenades");
        // Kept inactive while it is assembled, so each test can set a value first and choose the
        // moment the component is enabled.
        label->setActive(false);
        text = label->addComponent<engine::ui::Text>();
        text->text = "scene";
        grenades = label->addComponent<GrenadText>();
    }
    GameObject* label = nullptr;
    engine::ui::Text* text = nullptr;
    GrenadText* grenades = nullptr;
};

TEST_F(GrenadeLabel, ShowsEachNewValueOnceAndTracksItWithShowMagsOff) {
    grenades->grenadGui = 3;
    label->setActive(true);
    EXPECT_EQ(grenades->uiTextComponent, text) << "taken when enabled";
    EXPECT_EQ(grenades->oldAmmo, GrenadText::kNothingShown);
    frame();
    EXPECT_EQ(text->text, "3");
    EXPECT_EQ(grenades->oldAmmo, 3);
    text->text = "edited";
    frame();
    EXPECT_EQ(text->text, "edited") << "an unchanged value is not rewritten";
    // With showMags off a new value is recorded in oldAmmo but not written. Turning it on again
    // therefore finds -7 already recorded and leaves the text alone.
    grenades->showMags = false;
    grenades->grenadGui = -7;
    frame();
    EXPECT_EQ(text->text, "edited");
    EXPECT_EQ(grenades->oldAmmo, -7) << "still tracked";
    grenades->showMags = true;
    frame();
    EXPECT_EQ(text->text, "edited") << "already handled";
    // Enabling puts oldAmmo back to kNothingShown, so the next frame sees -7 as new and writes it
    // at last.
    label->setActive(false);
    label->setActive(true);
    frame();
    EXPECT_EQ(text->text, "-7") << "enabling again forgets the last value";
}

TEST_F(GrenadeLabel, MinusFiveTwelveRightAfterEnablingLeavesTheLabel) {
    // Straight after enabling, -512 compares as already shown, so the scene's own text survives
    // until another value arrives.
    grenades->grenadGui = -512;
    label->setActive(true);
    frame();
    EXPECT_EQ(text->text, "scene");
    grenades->grenadGui = 0;
    frame();
    EXPECT_EQ(text->text, "0");
}

// A 3 m wall at z = 3 with a climb zone on its face that starts off, and a switch zone the player
// crosses on the way to the wall.
class EdgeClimb : public Props {
  protected:
    void build() {
        floor();
        GameObject* wall = GameObject::create("Wall");
        wall->transform().setPosition(Vec3(0, 1.5f, 6));
        // Centred at z = 6 with depth 6, the wall has its front face at z = 3 and its top at y =
        // 3.
        wall->addComponent<engine::BoxCollider>()->size = Vec3(6, 3, 6);
        // Reaches from z = 2.4 to 3.2 and up to y = 3.8, so it covers the ground before the face
        // and 0.8 above the top edge.
        GameObject* zone = triggerBox("Climb Zone", Vec3(0, 1.9f, 2.8f), Vec3(6, 3.8f, 0.8f));
        zone->addComponent<shooter::ClimbZone>();
        climb = zone->getComponent<engine::BoxCollider>();
        // Only the collider is disabled; the zone object and its ClimbZone stay active, and the
        // switch below is given this same collider to turn on.
        climb->setEnabled(false);
        auto* sw = triggerBox("Climb Switch", Vec3(0, 1, 1), Vec3(6, 2, 0.5f))
                       ->addComponent<EdgeClimbTriggerActivate>();
        sw->triggerToActivate = climb;
    }
    engine::BoxCollider* climb = nullptr;
};

TEST_F(EdgeClimb, CrossingTheSwitchTurnsTheZoneOnAndThePlayerClimbsOntoTheWall) {
    build();
    shooter::testing::PlayerRig rig = player(Vec3(0), 6);
    engine::input().move = engine::Vec2(0, 1);
    run(0.4);
    EXPECT_TRUE(climb->enabled()) << "the player crossed the switch";
    run(2.6);
    const Vec3 p = rig.player->transform().position();
    // The top is at y = 3 and the face at z = 3; the 0.1 margins allow for how the capsule rests.
    EXPECT_GT(p.y, 2.9f) << "on top of the wall";
    EXPECT_GT(p.z, 3.1f);
    engine::input().move = engine::Vec2(0, 0);
    run(0.5);
    EXPECT_GT(rig.player->transform().position().y, 2.9f) << "standing there";
}

TEST_F(EdgeClimb, WithoutTheZoneTheWallStopsThePlayer) {
    build();
    // The switch ends at z = 1.25, so walking forward from 1.6 never enters it and the climb zone
    // stays off.
    shooter::testing::PlayerRig rig = player(Vec3(0, 0, 1.6f), 6); // past the switch
    engine::input().move = engine::Vec2(0, 1);
    run(3);
    EXPECT_FALSE(climb->enabled());
    EXPECT_LT(rig.player->transform().position().y, 0.1f);
    EXPECT_LT(rig.player->transform().position().z, 3);
}

TEST_F(EdgeClimb, ZoneStaysOnAndOnlyEntriesSwitchIt) {
    build();
    // At speed 0 it stays at z = -2, short of the switch, which begins at z = 0.75.
    walker("Enemy", Vec3(2, 0, -2))->getComponent<Walker>()->speed = 0;
    run(0.5);
    EXPECT_FALSE(climb->enabled()) << "nothing entered";
    walker("Runner", Vec3(-2, 0, 0));
    // The runner has covered about 1.2 units by now, which puts it within the switch's depth.
    run(0.6);
    EXPECT_TRUE(climb->enabled()) << "any collider turns it on";
    run(3);
    EXPECT_TRUE(climb->enabled()) << "never switched off again";
}

// Gives the size of the turn from the unrotated pose, without its direction. Whole turns are lost,
// so callers keep below 360 degrees.
float turnedDegrees(GameObject* o) {
    return glm::degrees(glm::angle(o->transform().localRotation()));
}

TEST_F(Props, FanTurnsAtItsSpeedInPhysicsStepsAndStopsWithTheClock) {
    GameObject* fan = GameObject::create("Blades");
    fan->transform().setLocalEulerAngles(Vec3(0, 0, 0));
    fan->addComponent<AirConFan>()->speed = 90;
    run(1);
    EXPECT_NEAR(turnedDegrees(fan), 90, 2);
    const engine::Quat before = fan->transform().localRotation();
    // The clock is stopped for a second of running and restored before the checks. The rotation is
    // then compared exactly, so even one small step would fail.
    engine::Time::setTimeScale(0);
    run(1);
    engine::Time::setTimeScale(1);
    EXPECT_EQ(fan->transform().localRotation(), before);
    const Vec3 axis = glm::axis(before);
    // The absolute value accepts a spin either way about the axis.
    EXPECT_NEAR(std::abs(axis.y), 1, 1e-3) << "about the vertical axis";
}

TEST_F(Props, ItemRotateTurnsOnlyWhenSetAtItsSpeed) {
    struct Case {
        bool rotate;
        int speed; // 0: the default
        float degreesPerSecond;
    };
    // The middle row leaves rotationSpeed untouched, so its 50 degrees in one second pins down the
    // default speed.
    for (Case c : {Case{false, 0, 0}, Case{true, 0, 50}, Case{true, 120, 120}}) {
        GameObject* item = GameObject::create("Pickup");
        auto* r = item->addComponent<ItemRotate>();
        // A newly made component must not turn until told to; the first row then runs with rotate
        // off and expects no movement.
        EXPECT_FALSE(ItemRotate{}.rotate);
        r->rotate = c.rotate;
        if (c.speed) r->rotationSpeed = c.speed;
        run(1);
        EXPECT_NEAR(turnedDegrees(item), c.degreesPerSecond, 1.5) << c.rotate << " " << c.speed;
        engine::destroy(item);
    }
}

} // namespace
