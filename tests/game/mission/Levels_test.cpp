// The forty level templates: every level loads cleanly with the children set-up looks for, its
// markers stand on free ground, and each fits its catalogue record (escape goal, a rifle to find,
// sight lines for the sniper, groups worth a grenade); the levels differ and grow harder.
#include "game/data/GameData.h"
#include "game/mission/EdgeClimbTriggerActivate.h"
#include "game/mission/GrenadText.h"
#include "game/mission/WaitOnPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneBuilder.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/Props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

// Builds level templates straight from their files, without the game scene around them, and checks
// them by measuring positions, casting rays and searching for components. The suite runs once for
// the day set and once for the night set. A test shows one mission's level at a time, compares it
// with that mission's catalogue record or gathers figures for the whole set, and destroys it
// before the next, so that physics queries concern a single level. Missions count from 1
// throughout; mission 7 by night is "levels/Night07".
std::string levelFile(bool night, int mission) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "levels/%s%02d", night ? "Night" : "Day", mission);
    return buf;
}

class Levels : public ::testing::TestWithParam<bool> {
  protected:
    // Static because it runs while the fixture is still being constructed, to initialise rt_. The
    // fixed seed makes each run start from the same random state.
    static engine::RuntimeOptions options() {
        engine::RuntimeOptions o;
        o.assetsDir = GSA_ASSETS_ROOT;
        o.seed = 5;
        return o;
    }
    // The tests read mission records through GameData::instance, so it has to exist before any of
    // them starts. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::instantiate(engine::findTemplate("GameData"));
        ASSERT_NE(GameData::instance, nullptr);
        ASSERT_EQ(GameData::instance->allLevelInformation.size(), 20u);
    }
    bool night() const { return GetParam(); }
    // Turns a mission number into a catalogue index: mission 1 reads entry 0 and mission 20 entry
    // 19.
    const LevelDataType::LevelInformation& record(int mission) {
        return GameData::instance->getSelectedLevelInformation(mission - 1);
    }
    // Builds the level shown, with its colliders in the physics world.
    GameObject* show(int mission) {
        engine::ObjectTemplate t = engine::findTemplate(levelFile(night(), mission));
        // A missing template comes back as null, which the callers stop on with ASSERT_NE before
        // using the level.
        if (!t) return nullptr;
        GameObject* level = engine::instantiate(t);
        level->setActive(true);
        // No frame has run since the level was created, so its transforms are handed to physics
        // here; the overlap and ray queries that follow depend on it.
        engine::Physics::syncTransforms();
        return level;
    }
    // Lists direct children only. A null group gives an empty list, so the result of findChild or
    // findPath can be passed in unchecked.
    static std::vector<GameObject*> kids(GameObject* group) {
        std::vector<GameObject*> out;
        for (int i = 0; group && i < group->childCount(); ++i)
            out.push_back(group->child(i));
        return out;
    }
    // Gathers both kinds of soldier, the entries under Enemies first and then the guards already
    // placed in the level, because the checks on distance, sight and numbers concern them all.
    static std::vector<Vec3> enemyPositions(GameObject* level) {
        std::vector<Vec3> out;
        for (const char* group : {"Enemies", "MaleSoldierNPC_Walk"})
            for (GameObject* e : kids(level->findChild(group)))
                out.push_back(e->transform().position());
        return out;
    }
    // Something solid (not a trigger, not `self`) in a sphere at that point.
    static std::string blocker(const Vec3& at, float radius, const GameObject* self = nullptr) {
        engine::QueryOptions q;
        q.ignore = self;
        // The first collider found settles it. Returning its path rather than a bool lets a failed
        // comparison with the empty string name the obstacle.
        for (engine::Collider* c : engine::Physics::overlapSphere(at, radius, engine::Physics::kAllLayers, q))
            return c->gameObject().path();
        return "";
    }

    // Members are built in this order and destroyed in reverse, so the capture starts once the
    // runtime exists and ends before it goes. It is already listening when SetUp creates GameData.
    engine::Runtime rt_{options()};
    engine::LogCapture log_;
};

TEST_P(Levels, EachLoadsCleanlyWithEveryChildSetUpNeeds) {
    // The expected label number is read from the pickup template itself, so changing the amount
    // there does not require a change here.
    GameObject* sample = engine::instantiate(engine::findTemplate("props/Pickup_Grenade"));
    ASSERT_NE(sample, nullptr);
    const int crateAmount = sample->getComponent<shooter::Pickup>()->amount;
    engine::destroy(sample);
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(levelFile(night(), mission));
        GameObject* level = show(mission);
        ASSERT_NE(level, nullptr);
        char name[16];
        std::snprintf(name, sizeof name, "Level%02d", mission);
        // The instance carries the template's root name with "(Clone)" added, so this also proves
        // that the file for mission 7 really holds Level07.
        EXPECT_EQ(level->name(), std::string(name) + "(Clone)");
        // These groups must exist even when they are empty, as a level without mines still needs
        // its Objects/Mine node.
        for (const char* path : {"Enemies", "MaleSoldierNPC_Walk", "Player", "PickUp/Health", "PickUp/Gun",
                                 "PickUp/Ammo", "PickUp/Grenade", "Objects/Mine", "Objects/ExplosiveBarrel"})
            EXPECT_NE(level->findPath(path), nullptr) << path;
        GameObject* start = level->findChild("Player");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->transform().localScale(), Vec3(1));
        EXPECT_EQ(level->findChild("DestinationPoint") != nullptr, record(mission).escapeMode)
            << "an escape goal exactly in escape missions";
        for (auto* wait : level->getComponentsInChildren<WaitOnPoint>()) {
            ASSERT_NE(wait->npcAi, nullptr) << wait->gameObject().path();
            // The soldier a wait zone refers to must be a direct child of this same level's guard
            // group, not a spawn entry or an object elsewhere.
            EXPECT_EQ(wait->npcAi->gameObject().parent(), level->findChild("MaleSoldierNPC_Walk"));
        }
        for (auto* climb : level->getComponentsInChildren<EdgeClimbTriggerActivate>()) {
            ASSERT_NE(climb->triggerToActivate, nullptr) << climb->gameObject().path();
            EXPECT_FALSE(climb->triggerToActivate->enabled()) << "off until the switch is crossed";
        }
        // Each grenade crate's marker carries a label showing what the crate holds, and only those.
        const auto crates = kids(level->findPath("PickUp/Grenade"));
        const auto labels = level->getComponentsInChildren<GrenadText>();
        // Equal totals here, together with exactly one label per crate below, leave no room for a
        // stray label elsewhere in the level.
        EXPECT_EQ(labels.size(), crates.size());
        for (GameObject* crate : crates) {
            const auto mine = crate->getComponentsInChildren<GrenadText>();
            ASSERT_EQ(mine.size(), 1u) << crate->path();
            EXPECT_EQ(mine[0]->grenadGui, crateAmount) << crate->path();
            EXPECT_TRUE(mine[0]->showMags);
            EXPECT_NE(mine[0]->gameObject().getComponent<engine::ui::Text>(), nullptr);
        }
        engine::destroy(level);
        rt_.tick(1.0 / 60);
    }
    // The capture covers the whole test, so this runs once after all twenty levels. No mission
    // trace is active by now, and the message text alone has to tell where a problem came from.
    for (const engine::LogLine& l : log_.lines())
        EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
    for (const engine::LogLine& l : log_.lines())
        EXPECT_NE(l.level, engine::LogLevel::Warning) << l.text;
}

TEST_P(Levels, MarkersStandOnFreeGroundInsideTheLevel) {
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(levelFile(night(), mission));
        GameObject* level = show(mission);
        ASSERT_NE(level, nullptr);
        GameObject* ground = level->findPath("Geometry/Ground");
        ASSERT_NE(ground, nullptr);
        // The ground's scale is taken as its full width and depth, centred on the origin. A ground
        // 60 wide gives half.x = 30, and markers must then keep |x| below 29.5.
        const Vec3 half = ground->transform().localScale() * 0.5f;
        // The lift raises the test sphere clear of the floor the marker stands on. The player's
        // sphere, radius 0.4 at 0.9, covers heights 0.5 to 1.3; a pickup's, radius 0.25 at 0.4,
        // covers 0.15 to 0.65. A larger radius without more lift would report the ground as a
        // blocker.
        auto check = [&](GameObject* marker, float radius, float lift, const GameObject* self) {
            const Vec3 p = marker->transform().position();
            EXPECT_LT(std::abs(p.x), half.x - 0.5f) << marker->path();
            EXPECT_LT(std::abs(p.z), half.z - 0.5f) << marker->path();
            EXPECT_EQ(blocker(p + Vec3(0, lift, 0), radius, self), "") << marker->path() << " is inside it";
            // Starting 0.3 above the marker avoids beginning exactly on the surface. With a length
            // of 1.0, the ray accepts ground down to 0.7 below the marker.
            auto below = engine::Physics::raycast(p + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), 1.0f);
            EXPECT_TRUE(below.has_value()) << marker->path() << " stands on nothing";
        };
        check(level->findChild("Player"), 0.4f, 0.9f, nullptr);
        for (GameObject* e : kids(level->findChild("Enemies")))
            check(e, 0.35f, 0.9f, nullptr);
        // A guard is passed as its own object to ignore, since its body stands at the very spot
        // being tested.
        for (GameObject* g : kids(level->findChild("MaleSoldierNPC_Walk")))
            check(g, 0.35f, 0.9f, g);
        for (GameObject* group : kids(level->findChild("PickUp")))
            for (GameObject* p : kids(group))
                check(p, 0.25f, 0.4f, nullptr);
        for (GameObject* group : kids(level->findChild("Objects")))
            for (GameObject* p : kids(group))
                check(p, 0.3f, 0.6f, nullptr);
        if (GameObject* goal = level->findChild("DestinationPoint")) check(goal, 1.0f, 1.2f, nullptr);
        engine::destroy(level);
        rt_.tick(1.0 / 60);
    }
}

TEST_P(Levels, EachFitsWhatItsMissionAsksOfThePlayer) {
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(levelFile(night(), mission));
        const auto& r = record(mission);
        GameObject* level = show(mission);
        ASSERT_NE(level, nullptr);
        const Vec3 start = level->findChild("Player")->transform().position();
        const std::vector<Vec3> enemies = enemyPositions(level);
        if (r.noWeapons) {
            auto guns = kids(level->findPath("PickUp/Gun"));
            ASSERT_FALSE(guns.empty()) << "an unarmed mission has a rifle to find";
            for (GameObject* g : guns)
                EXPECT_GT(glm::distance(g->transform().position(), start), 6) << "found, not handed over";
        }
        if (r.sniperMode) {
            EXPECT_GT(start.y, 3) << "the sniper overlooks the field";
            int inSight = 0;
            for (const Vec3& e : enemies) {
                // Sight is judged from about head height at the start to chest height on the
                // target, not between the two points on the floor.
                const Vec3 eye = start + Vec3(0, 1.5f, 0), chest = e + Vec3(0, 1.2f, 0);
                const float d = glm::distance(eye, chest);
                EXPECT_GT(d, 35) << "every target is a long shot";
                // Dividing by d gives the ray a unit direction. It stops 0.5 short of the chest,
                // so that what stands right at the target does not count as cover in front of it.
                auto hit = engine::Physics::raycast(eye, (chest - eye) / d, d - 0.5f);
                if (!hit || hit->object->layer() == 13) ++inSight;
            }
            // Doubling the count avoids rounding a half down: with five enemies, two in sight give
            // 4 and fail, three give 6 and pass.
            EXPECT_GE(inSight * 2, static_cast<int>(enemies.size()))
                << "half the targets in sight from the start";
        }
        if (r.grenadeMode) {
            EXPECT_FALSE(kids(level->findPath("PickUp/Grenade")).empty());
            for (const Vec3& e : enemies) {
                int near = 0;
                // Enemies are told apart by their address in the vector, not by position, so two
                // standing on the same spot still count as neighbours. Both loops must therefore
                // iterate by reference.
                for (const Vec3& o : enemies)
                    if (&o != &e && glm::distance(o, e) < 4) ++near;
                EXPECT_GE(near, 1) << "enemies stand in groups one grenade can reach";
            }
            int barrelsByGroups = 0;
            for (GameObject* b : kids(level->findPath("Objects/ExplosiveBarrel")))
                for (const Vec3& e : enemies)
                    if (glm::distance(b->transform().position(), e) < 4) {
                        ++barrelsByGroups;
                        // One enemy in reach is enough. Without the break, a barrel beside three
                        // enemies would count three times and pass the check below alone.
                        break;
                    }
            EXPECT_GE(barrelsByGroups, 2) << "barrels beside the groups go up with them";
        }
        if (r.escapeMode) {
            const Vec3 goal = level->findChild("DestinationPoint")->transform().position();
            EXPECT_GT(glm::distance(goal, start), 40) << "the goal is across the level";
        }
        engine::destroy(level);
        rt_.tick(1.0 / 60);
    }
}

// On foot from the start, over the level's navigation mesh, the player reaches every soldier standing
// on the ground and the escape goal (a sniper, who does not walk, and soldiers up on towers and
// ridges are shot from afar instead).
TEST_P(Levels, EverySoldierOnTheGroundAndTheGoalCanBeWalkedTo) {
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(levelFile(night(), mission));
        if (record(mission).sniperMode) continue;
        GameObject* level = show(mission);
        ASSERT_NE(level, nullptr);
        // The mesh is made from the colliders now in the physics world, so it has to be built
        // after show() and anew for each level.
        auto nav = engine::NavMesh::fromPhysics(Vec3(0), 400, engine::Physics::kDefaultRaycastLayers);
        ASSERT_TRUE(nav);
        const Vec3 start = level->findChild("Player")->transform().position();
        std::vector<Vec3> targets = enemyPositions(level);
        if (GameObject* goal = level->findChild("DestinationPoint")) targets.push_back(goal->transform().position());
        for (const Vec3& t : targets) {
            if (t.y > 0.5f) continue;
            // A length of zero or less is taken as no route, so a target exactly at the start
            // would fail as well.
            EXPECT_GT(nav->pathLength(start, t), 0) << "no walk to " << t.x << "," << t.z;
        }
        engine::destroy(level);
        rt_.tick(1.0 / 60);
    }
}

// Forty places: by night, mission N is fought somewhere else than by day (its own ground, buildings
// and cover, its own soldiers' posts), while what the mission asks is checked per set above.
TEST_P(Levels, NightMissionsAreFoughtInPlacesOfTheirOwn) {
    // The layout helper below loads either set by its argument, so the night run would only repeat
    // the same comparison.
    if (night()) GTEST_SKIP() << "compares both sets once";
    // Reduces a level to a sorted list of x and z values in tenths of a unit, so 12.34 becomes
    // 123. Sorting makes the order of children irrelevant and rounding hides tiny shifts. Heights
    // are left out, and as x and z share one list, swapping the two axes gives the same layout.
    // Only transforms are read, so the level needs no activation or physics sync.
    auto layout = [&](bool atNight, int mission) {
        GameObject* level = engine::instantiate(engine::findTemplate(levelFile(atNight, mission)));
        std::vector<int> out;
        for (const char* group : {"Geometry", "Enemies", "MaleSoldierNPC_Walk"})
            for (GameObject* g : kids(level->findChild(group))) {
                const Vec3 p = g->transform().position();
                out.push_back(static_cast<int>(std::lround(p.x * 10)));
                out.push_back(static_cast<int>(std::lround(p.z * 10)));
            }
        std::sort(out.begin(), out.end());
        engine::destroy(level);
        rt_.tick(1.0 / 60);
        return out;
    };
    std::set<std::vector<int>> places;
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(mission);
        // The local name night hides the fixture's night() for the rest of the loop body.
        const auto day = layout(false, mission), night = layout(true, mission);
        EXPECT_NE(day, night);
        places.insert(day);
        places.insert(night);
    }
    // The check inside the loop compares only the same mission by day and by night. The set also
    // catches a place reused between different missions.
    EXPECT_EQ(places.size(), 40u);
}

// Collects figures over all twenty levels first and judges them afterwards, because the limits
// apply to the set as a whole and a single level may well lack guards, fans or mines.
TEST_P(Levels, PlacesDifferAndTheFightGrows) {
    std::set<std::vector<int>> layouts;
    std::set<std::pair<int, int>> sizes;
    std::vector<int> enemyCounts;
    int withGuards = 0, withWaitZones = 0, withFans = 0, withSpinners = 0, withMines = 0, withBarrels = 0;
    for (int mission = 1; mission <= 20; ++mission) {
        GameObject* level = show(mission);
        ASSERT_NE(level, nullptr);
        std::vector<int> layout;
        // Only geometry goes into this layout, so moving soldiers around in a copied level does
        // not make it count as a new one.
        for (GameObject* g : kids(level->findChild("Geometry"))) {
            const Vec3 p = g->transform().position();
            layout.push_back(static_cast<int>(std::lround(p.x * 10)));
            layout.push_back(static_cast<int>(std::lround(p.z * 10)));
        }
        std::sort(layout.begin(), layout.end());
        layouts.insert(layout);
        GameObject* ground = level->findPath("Geometry/Ground");
        const Vec3 s = ground->transform().localScale();
        // Sizes are cut to whole units, so grounds 60.2 and 60.9 wide count as the same size.
        sizes.insert({static_cast<int>(s.x), static_cast<int>(s.z)});
        enemyCounts.push_back(static_cast<int>(enemyPositions(level).size()));
        // Each of these tallies adds a bool as 0 or 1, counting levels that have the feature
        // rather than how many they have.
        withGuards += level->findChild("MaleSoldierNPC_Walk")->childCount() > 0;
        withWaitZones += !level->getComponentsInChildren<WaitOnPoint>().empty();
        bool fan = false, spinner = false;
        for (auto& c : level->getComponentsInChildren<engine::Component>()) {
            // Compared by type name, so the test does not need the headers of these two
            // components.
            fan = fan || c->typeName() == "AirConFan";
            spinner = spinner || c->typeName() == "ItemRotate";
        }
        withFans += fan;
        withSpinners += spinner;
        withMines += level->findPath("Objects/Mine")->childCount() > 0;
        withBarrels += level->findPath("Objects/ExplosiveBarrel")->childCount() > 0;
        engine::destroy(level);
        rt_.tick(1.0 / 60);
    }
    EXPECT_EQ(layouts.size(), 20u) << "no two levels share a layout";
    EXPECT_GE(sizes.size(), 12u) << "levels come in many sizes";
    // Averages a half-open range of zero-based entries: mean(15, 20) covers missions 16 to 20. If
    // missions 1 to 5 average 4 enemies, the last five must average more than 7.2. The double sum
    // keeps the division from dropping fractions.
    auto mean = [&](int from, int to) {
        double sum = 0;
        for (int i = from; i < to; ++i)
            sum += enemyCounts[static_cast<size_t>(i)];
        return sum / (to - from);
    };
    EXPECT_GT(mean(15, 20), 1.8 * mean(0, 5)) << "the last missions field far more enemies";
    EXPECT_GT(mean(10, 15), mean(5, 10));
    EXPECT_GE(enemyCounts.front(), 3);
    EXPECT_GE(withGuards, 8);
    EXPECT_GE(withWaitZones, 5);
    EXPECT_GE(withFans, 5);
    EXPECT_GE(withSpinners, 3);
    EXPECT_GE(withMines, 3);
    EXPECT_GE(withBarrels, 12);
}

// Windows, open doors, roof edges and the marks on the ground are only looks: none may block a
// path or stop a round, and the marks lie flat on the ground.
TEST_P(Levels, DetailIsOnlyALook) {
    // A name matches only when it begins with a prefix. The trailing space matters: "Window 3" is
    // a detail, while "WindowFrame" and "Shop Window 3" are not.
    const auto isDetail = [](const std::string& n) {
        for (const char* prefix : {"Window ", "Door ", "Roof Edge", "Patch ", "Tyre Track", "Oil Stain", "Hub"})
            if (n.rfind(prefix, 0) == 0) return true;
        return false;
    };
    int details = 0;
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(levelFile(night(), mission));
        GameObject* level = show(mission);
        ASSERT_NE(level, nullptr);
        for (auto* r : level->getComponentsInChildren<engine::MeshRenderer>()) {
            GameObject& o = r->gameObject();
            if (!isDetail(o.name())) continue;
            ++details;
            EXPECT_EQ(o.getComponent<engine::Collider>(), nullptr) << o.path();
            if (o.name().rfind("Patch ", 0) == 0) {
                // Accepts heights from 0.03 below zero to 0.07 above it.
                EXPECT_NEAR(o.transform().position().y, 0.02f, 0.05f) << o.path();
            }
        }
        engine::destroy(level);
    }
    // Keeps the test from passing emptily: if the details were renamed, the loop would skip every
    // object and check nothing.
    EXPECT_GT(details, 0);
}

// The name generator makes failures read Day or Night instead of a bare parameter index.
INSTANTIATE_TEST_SUITE_P(Sets, Levels, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Night" : "Day"; });

} // namespace
