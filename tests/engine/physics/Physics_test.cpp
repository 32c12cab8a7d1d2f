/*
 * Exercises the physics layer through scene objects: queries, trigger and collision notifications,
 * character movement, rigid bodies and the syncing of colliders with transforms. Tests place
 * objects with the fixture's box() or by hand, then either query at once or advance the Runtime by
 * ticks. Recorder components keep what their object was told, as text that can be compared in
 * order. Characters are moved first and the Runtime ticked after, once per loop round.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vec3;

// Writes down every notification its object receives.
class Recorder : public engine::Component {
  public:
    // In order of arrival, each entry a verb and the name of the other object.
    std::vector<std::string> events;

  protected:
    void onTriggerEnter(engine::Collider& o) override { events.push_back("enter " + o.gameObject().name()); }
    // Stays repeat for as long as the overlap lasts, so a run from the same object is folded into
    // one entry. That keeps the expected lists independent of the number of steps. Only the last
    // entry is looked at: stays from two objects taking turns would all be kept.
    void onTriggerStay(engine::Collider& o) override {
        if (events.empty() || events.back() != "stay " + o.gameObject().name())
            events.push_back("stay " + o.gameObject().name());
    }
    void onTriggerExit(engine::Collider& o) override { events.push_back("exit " + o.gameObject().name()); }
    void onCollisionEnter(const engine::Collision& c) override {
        events.push_back("hit " + c.gameObject->name());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // `size` is the full edge length, so a box at z 10 with size 1 has its near face at 9.5.
    GameObject* box(const std::string& name, const Vec3& at, const Vec3& size, bool trigger = false) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // The size and trigger flag are set after the collider was added; refreshing here lets a
        // test cast rays right away, without a tick or syncTransforms().
        c->refresh();
        return o;
    }
    // The test framework builds a new fixture for each test, so no test sees objects from
    // another's Runtime.
    engine::Runtime rt;
};

TEST_F(PhysicsTest, RaycastHonoursDistanceLayersAndTriggers) {
    GameObject* wall = box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    wall->setLayer(5);
    // Stands in front of the wall with its face at z 4.5, so a ray that did not skip triggers by
    // default would report it first.
    box("Zone", Vec3(0, 0, 5), Vec3(4, 4, 1), true);

    auto hit = engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

    EXPECT_FALSE(engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 9.4f)) << "too short";
    // The mask has one bit per layer; clearing bit 5 takes out the wall's layer alone.
    EXPECT_FALSE(engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20, ~(1 << 5))) << "layer masked out";
    engine::QueryOptions withTriggers;
    withTriggers.hitTriggers = true;
    auto zone =
        engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20, engine::Physics::kAllLayers, withTriggers);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->object->name(), "Zone");
    // These options leave hitTriggers at its default, so with the wall ignored the zone is skipped
    // too and nothing is left to hit.
    engine::QueryOptions ignoring;
    ignoring.ignore = wall;
    EXPECT_FALSE(engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20, engine::Physics::kAllLayers, ignoring));
}

TEST_F(PhysicsTest, SwitchedOffCollidersLeaveTheWorld) {
    GameObject* wall = box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    auto* c = wall->getComponent<engine::BoxCollider>();
    // No tick or sync follows any of the switches in this test: each has to take effect on the
    // very next query.
    c->setEnabled(false);
    EXPECT_FALSE(engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20));
    c->setEnabled(true);
    EXPECT_TRUE(engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20));
    wall->setActive(false);
    EXPECT_FALSE(engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 20));
}

TEST_F(PhysicsTest, MovedCollidersFollowTheirTransformAtTheStep) {
    GameObject* wall = box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    wall->transform().setPosition(Vec3(0, 0, 20));
    // Moving the transform leaves the body to be updated by a sync or a step. The near face then
    // lies at 20 - 0.5 = 19.5.
    engine::Physics::syncTransforms();
    auto hit = engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 30);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesIt) {
    box("Near", Vec3(3, 0, 0), Vec3(1, 1, 1));       // surface 2.5 away
    box("Far", Vec3(6, 0, 0), Vec3(1, 1, 1));        // surface 5.5 away
    box("Zone", Vec3(0, 2, 0), Vec3(1, 1, 1), true); // trigger
    GameObject* ball = GameObject::create("Ball");
    // Centre 4.2 away less radius 1 puts the surface at 3.2, between the two query radii 3.3 and
    // 3.1 used below.
    ball->transform().setPosition(Vec3(0, 0, -4.2f));
    ball->addComponent<engine::SphereCollider>()->radius = 1;
    engine::Physics::syncTransforms(); // picks up the new radius now rather than at the next step
    auto names = [](const std::vector<engine::Collider*>& cs) {
        std::vector<std::string> n;
        for (auto* c : cs)
            n.push_back(c->gameObject().name());
        return n;
    };
    // The lists are compared element by element, so order counts too: the results are expected in
    // the order the objects were made.
    EXPECT_EQ(names(engine::Physics::overlapSphere(Vec3(0), 3.3f)),
              (std::vector<std::string>{"Near", "Ball"}));
    engine::QueryOptions withTriggers;
    withTriggers.hitTriggers = true;
    EXPECT_EQ(names(engine::Physics::overlapSphere(Vec3(0), 3.3f, engine::Physics::kAllLayers, withTriggers)),
              (std::vector<std::string>{"Near", "Zone", "Ball"}));
    EXPECT_EQ(names(engine::Physics::overlapSphere(Vec3(0), 3.1f)), (std::vector<std::string>{"Near"}));
}

TEST_F(PhysicsTest, TriggersReportEnterStayAndExitToBothSides) {
    box("Floor", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    // Spans z 4 to 6. The walker covers 120 * 0.1 = 12 m, so he enters, stays and leaves within
    // the loop.
    GameObject* zone = box("Zone", Vec3(0, 1, 5), Vec3(2, 2, 2), true);
    auto* zoneLog = zone->addComponent<Recorder>();
    GameObject* walker = GameObject::create("Walker");
    auto* cc = walker->addComponent<engine::CharacterController>();
    auto* walkerLog = walker->addComponent<Recorder>();
    for (int i = 0; i < 120; ++i) {
        // The downward part keeps him pressed to the floor, which isGrounded() at the end relies
        // on. It also makes the floor his first contact, well before the zone.
        cc->move(Vec3(0, -0.05f, 0.1f));
        rt.tick(1.0 / 60);
    }
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Walker", "stay Walker", "exit Walker"}));
    EXPECT_EQ(walkerLog->events,
              (std::vector<std::string>{"hit Floor", "enter Zone", "stay Zone", "exit Zone"}));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker->transform().position().y, 0, 0.05f);
}

TEST_F(PhysicsTest, CharacterSlidesAlongWallsAndReportsTheTouchOnce) {
    box("Floor", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    GameObject* wall = box("Wall", Vec3(0, 1, 3), Vec3(10, 2, 1));
    auto* wallLog = wall->addComponent<Recorder>();
    GameObject* walker = GameObject::create("Walker");
    auto* cc = walker->addComponent<engine::CharacterController>();
    for (int i = 0; i < 60; ++i) {
        cc->move(Vec3(0.05f, -0.05f, 0.1f)); // into the wall at a slant
        rt.tick(1.0 / 60);
    }
    const Vec3 p = walker->transform().position();
    // The wall's near face is at 2.5 and the capsule's radius is 0.4, so he stops near 2.1;
    // unhindered he would reach 6.
    EXPECT_LT(p.z, 2.5f - 0.4f + 0.01f) << "stopped by the wall";
    // Sideways he asks for 60 * 0.05 = 3 m. The wall spans x -5 to 5, so he is still beside it at
    // the end, and losing more than half a metre would mean the wall holds him back.
    EXPECT_GT(p.x, 2.5f) << "slid along it";
    EXPECT_TRUE(cc->collisionFlags() & engine::CollidedSides);
    // The floor reported once too, but the wall's own record holds the wall contact only once.
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"hit Walker"}));
}

// Characters meet each other as solid capsules: one walking into another stops against him, one
// walking past him or away from him is not held back, and a head (a sphere on the other) counts too.
TEST_F(PhysicsTest, CharactersStopAgainstEachOtherAndPassBesideOrAway) {
    box("Floor", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    auto character = [](const std::string& name, const Vec3& at) {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        o->addComponent<engine::CharacterController>();
        // The head is a child with a collider of its own, so it travels with the character and is
        // met as a separate shape.
        GameObject* head = GameObject::create("Head", o);
        head->transform().setLocalPosition(Vec3(0, 1.9f, 0));
        head->addComponent<engine::SphereCollider>()->radius = 0.15f;
        return o;
    };
    character("Standing", Vec3(0, 0, 3));
    struct Case {
        const char* what;
        Vec3 start, step;
        Vec3 expected; // where the walker ends
    };
    // Each walk asks for 60 * 0.1 = 6 m. Only the first is cut short, at 3 - 0.8 - 0.03 = 2.17,
    // where 0.8 is both radii together. The second passes at a distance of 1, and the third starts
    // 0.85 away from him.
    const Case cases[] = {
        {"into him head on", Vec3(0, 0, 0.05f), Vec3(0, 0, 0.1f), Vec3(0, 0, 3 - 0.8f - 0.03f)}, // skin apart
        {"past him to the side", Vec3(1, 0, 0), Vec3(0, 0, 0.1f), Vec3(1, 0, 6)},
        {"away from him, starting at his side", Vec3(0, 0, 2.15f), Vec3(0, 0, -0.1f), Vec3(0, 0, 2.15f - 6)},
    };
    for (const Case& c : cases) {
        GameObject* walker = character("Walker", c.start);
        auto* cc = walker->getComponent<engine::CharacterController>();
        // The head's radius was set after its collider was added and without a refresh(), so one
        // step has to pick it up before the walk begins.
        rt.tick(0.02);
        for (int i = 0; i < 60; ++i) {
            cc->move(c.step + Vec3(0, -0.02f, 0));
            rt.tick(0.02);
        }
        const Vec3 p = walker->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 0.005f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 0.005f) << c.what;
        EXPECT_NEAR(p.y, 0, 0.05f) << c.what << ": on the floor";
        // A walker left behind would be in the way of the next: the first ends at z 2.17, and the
        // third starts at 2.15.
        engine::destroy(walker);
        rt.tick(0.02);
    }
}

TEST_F(PhysicsTest, RigidBodiesFallBounceAndReportContact) {
    GameObject* floor = box("Floor", Vec3(0, -0.5f, 0), Vec3(50, 1, 50));
    auto* floorLog = floor->addComponent<Recorder>();
    GameObject* ball = GameObject::create("Ball");
    ball->transform().setPosition(Vec3(0, 3, 0));
    ball->addComponent<engine::SphereCollider>()->radius = 0.2f;
    auto* rb = ball->addComponent<engine::Rigidbody>();
    // The sideways speed shows that falling and landing do not wipe out motion along the floor.
    rb->setVelocity(Vec3(1, 0, 0));
    rt.runFor(2.0);
    const Vec3 p = ball->transform().position();
    // At rest the centre lies one radius above the floor's top at 0.
    EXPECT_NEAR(p.y, 0.2f, 0.05f);
    EXPECT_GT(p.x, 0.5f);
    // Asserted, since reading entry 0 of an empty list is undefined. Bounces may add further hits,
    // so only the first entry is checked.
    ASSERT_FALSE(floorLog->events.empty());
    EXPECT_EQ(floorLog->events[0], "hit Ball");
}

TEST_F(PhysicsTest, NotificationsStopWhenAHandlerDestroysTheOther) {
    class Destroyer : public engine::Component {
      protected:
        // Destroys the walker while the notifications for this very overlap are being handed out,
        // so whatever is still due to him must cope with his being gone.
        void onTriggerEnter(engine::Collider& o) override { engine::destroy(&o.gameObject()); }
    };
    GameObject* zone = box("Zone", Vec3(0, 1, 0), Vec3(2, 2, 2), true);
    zone->addComponent<Destroyer>();
    GameObject* walker = GameObject::create("Walker");
    auto* cc = walker->addComponent<engine::CharacterController>();
    auto* log = walker->addComponent<Recorder>();
    // The raw pointers to the walker and his components must not be used once he is destroyed;
    // this reference turns false instead.
    engine::ObjectRef ref(walker);
    // He starts at the origin, already inside the zone, which spans y 0 to 2 and z -1 to 1.
    cc->move(Vec3(0, 0.01f, 0));
    rt.runFor(0.1);
    EXPECT_FALSE(ref);
    (void)log;
    // The zone's own box is the one collider left: the walker's has gone from the physics world
    // along with him.
    EXPECT_EQ(engine::physicsWorld()->colliderCount(), 1u);
}

} // namespace

// Bodies take new poses only from transforms that moved; a move of an ancestor counts, and so does
// a changed collider setting on an object that stayed put.
TEST_F(PhysicsTest, BodiesFollowMovedAncestorsAndChangedSettings) {
    GameObject* cart = GameObject::create("Cart");
    cart->transform().setPosition(Vec3(0, 0, 10));
    // The crate stays at its parent's origin, so its distance changes only through the cart or its
    // own size.
    GameObject* crate = GameObject::create("Crate", cart);
    auto* c = crate->addComponent<engine::BoxCollider>();
    c->size = Vec3(2);
    c->refresh();
    auto distance = [this] {
        rt.tick(0.02); // one physics step
        auto hit = engine::Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100);
        // A miss comes back as -1, which no real distance can equal, so the checks below fail with
        // a readable number.
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 9, 1e-3);
    cart->transform().setPosition(Vec3(0, 0, 20));
    EXPECT_NEAR(distance(), 19, 1e-3) << "the parent moved";
    // No refresh() here on purpose: the step itself has to notice the new size. Half of 6 brings
    // the near face to 20 - 3 = 17.
    c->size = Vec3(6);
    EXPECT_NEAR(distance(), 17, 1e-3) << "the collider grew in place";
    // A step with nothing to update must leave the body where the last one put it.
    EXPECT_NEAR(distance(), 17, 1e-3) << "nothing moved";
}
