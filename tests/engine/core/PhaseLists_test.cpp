// The per-frame lists: only shown, enabled components are walked, in creation order, and a
// component enabled, disabled, created or destroyed during a phase is treated as a full walk of
// every component in creation order would treat it.
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_calls;
std::map<std::string, int> g_lateUpdates; // by label, so a freed component's count can still be read

class Probe : public Component {
  public:
    std::string label;
    std::function<void()> onUpdate; // runs inside this component's update
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;

  protected:
    void start() override { g_calls.push_back(label + ":start"); }
    void update() override {
        ++updates;
        g_calls.push_back(label + ":update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        ++lateUpdates;
        ++g_lateUpdates[label];
    }
    void fixedUpdate() override { ++fixedUpdates; }
};

// Has none of the per-frame handlers: it should cost nothing once the runtime has noticed.
class Inert : public Component {};

class PhaseLists : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        g_lateUpdates.clear();
    }
    Probe* probe(const std::string& label, GameObject* parent = nullptr) {
        GameObject* o = parent ? GameObject::create(label, parent) : GameObject::create(label);
        auto* p = o->addComponent<Probe>();
        p->label = label;
        return p;
    }
    void frame() { rt_.tick(1.0 / 60); }
    Runtime rt_{RuntimeOptions{}};
};

TEST_F(PhaseLists, HiddenObjectsAndComponentsWithoutHandlersAreNotWalked) {
    GameObject* levels = GameObject::create("Levels");
    for (int i = 0; i < 19; ++i) {
        GameObject* level = GameObject::create("Level", levels);
        level->setActive(false);
        for (int k = 0; k < 10; ++k)
            probe("hidden", level);
    }
    Probe* shown = probe("shown");
    GameObject::create("Wall")->addComponent<Inert>();
    frame();
    frame();
    EXPECT_EQ(rt_.phaseSize(Phase::Update), 1u);
    EXPECT_EQ(rt_.phaseSize(Phase::LateUpdate), 1u);
    EXPECT_EQ(rt_.phaseSize(Phase::Start), 0u);
    EXPECT_EQ(shown->updates, 2);

    // Showing a level brings its components in; hiding it again takes them out.
    GameObject* level = levels->child(3);
    level->setActive(true);
    EXPECT_EQ(rt_.phaseSize(Phase::Start), 10u);
    frame();
    EXPECT_EQ(rt_.phaseSize(Phase::Update), 11u);
    level->setActive(false);
    EXPECT_EQ(rt_.phaseSize(Phase::Update), 1u);
}

TEST_F(PhaseLists, ReEnabledComponentsKeepTheirPlaceInCreationOrder) {
    Probe* a = probe("a");
    probe("b");
    Probe* c = probe("c");
    frame();
    a->setEnabled(false);
    c->gameObject().setActive(false);
    frame();
    c->gameObject().setActive(true);
    a->setEnabled(true);
    g_calls.clear();
    frame();
    EXPECT_THAT(g_calls, ElementsAre("a:update", "b:update", "c:update"));
}

TEST_F(PhaseLists, ChangesDuringTheUpdatePassAreSeenAsAFullWalkWouldSeeThem) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    Probe* d = probe("d");
    frame();
    a->setEnabled(false);
    c->setEnabled(false);
    // During b's update: a (behind the walk) and c (ahead of it) come back, d goes, and a new
    // component appears.
    bool once = true;
    b->onUpdate = [&] {
        if (!std::exchange(once, false)) return;
        a->setEnabled(true);
        c->setEnabled(true);
        destroy(d);
        probe("e");
    };
    g_calls.clear();
    frame();
    EXPECT_THAT(g_calls, ElementsAre("b:update", "c:update"));
    EXPECT_EQ(g_lateUpdates["d"], 1) << "destroyed during the frame: no late update";
    g_calls.clear();
    frame();
    EXPECT_THAT(g_calls, ElementsAre("e:start", "a:update", "b:update", "c:update", "e:update"));
}

TEST_F(PhaseLists, FixedAndLateUpdatesFollowTheSameMembers) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    frame(); // started: the physics steps of later frames reach them
    rt_.tick(0.04); // two physics steps
    b->setEnabled(false);
    rt_.tick(0.04);
    EXPECT_EQ(a->fixedUpdates, 4);
    EXPECT_EQ(b->fixedUpdates, 2);
    EXPECT_EQ(a->lateUpdates, 3);
    EXPECT_EQ(b->lateUpdates, 2);
}

Routine waitFrames(int n, int& resumed) {
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        ++resumed;
    }
}

TEST_F(PhaseLists, ComponentsLeaveTheRoutineListWhenTheirRoutinesEnd) {
    Probe* a = probe("a");
    int resumed = 0, hiddenResumed = 0;
    a->startRoutine(waitFrames(2, resumed));
    Probe* b = probe("b");
    b->startRoutine(waitFrames(5, hiddenResumed));
    EXPECT_EQ(rt_.phaseSize(Phase::Routines), 2u);
    frame();
    b->gameObject().setActive(false); // its routine ends
    frame();
    frame();
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(hiddenResumed, 1);
    EXPECT_EQ(rt_.phaseSize(Phase::Routines), 0u);
}

} // namespace
