// Timed routines: game-time waits, the time scale, stopping, and their end with their object.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>

using namespace engine;

namespace {

// Its routines cover the ways of waiting and stopping that the tests need. A test starts one with
// startRoutine, moves time on with frames() and then reads steps and finished, so the place of
// ++steps in a body decides what a count proves: before a wait it shows that the routine got that
// far, after it that the routine was resumed.
class Runner : public Component {
  public:
    int steps = 0;
    bool finished = false;
    RoutineHandle last;

    Routine waitSeconds(float s) {
        ++steps;
        co_await WaitForSeconds{s};
        ++steps;
        finished = true;
    }
    Routine waitFrame() {
        co_await NextFrame{};
        ++steps;
        finished = true;
    }
    Routine loop() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine stopsItself() {
        ++steps;
        co_await NextFrame{};
        // The handle is stored after startRoutine returns, and by then the body has run to its
        // first wait. Reading last before that wait would give an empty handle.
        stopRoutine(last);
        ++steps; // runs on until the next wait
        co_await NextFrame{};
        ++steps; // never reached
    }
    Routine stopsAll() {
        co_await NextFrame{};
        stopAllRoutines();
        co_await NextFrame{};
        ++steps;
    }
    Routine hidesItself() {
        co_await NextFrame{};
        gameObject().setActive(false);
        co_await NextFrame{};
        ++steps;
    }
    Routine until(const bool* flag) {
        // The lambda copies the pointer, not the flag, so a later change by the test is seen. The
        // flag must outlive the wait.
        co_await WaitUntil{[flag] { return *flag; }};
        finished = true;
    }
    Routine realSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        finished = true;
    }
    // Conditions as game code writes them: several references and a copied deadline in place, and
    // one that owns its state as a named variable.
    Routine manyCaptures(std::shared_ptr<int> request, const bool* gate) {
        // These locals live in the coroutine's frame, so the references taken by the condition
        // below stay valid while the routine is suspended.
        bool a = true, b = true;
        const double deadline = 10;
        int polls = 0;
        co_await WaitUntil{
            [&, deadline] { return ++polls > 0 && a && b && *request > 0 && *gate && deadline > 0; }};
        ++steps;
        // This closure owns a shared_ptr and a string too long for the usual in-place buffer, so
        // releasing it twice would be a real double free. As a named local it belongs to the
        // coroutine's frame and goes with it.
        auto ready = [request, label = std::string(64, 'x')] { return *request > 1 && label.size() == 64; };
        co_await WaitUntil{ready};
        finished = true;
    }
};

// Conditions made in place must not own state (the compiler would release it twice); owned state
// goes through a named condition.
using OwningCondition = decltype([p = std::make_shared<int>()] { return *p > 0; });
// The plain type stands for a temporary and must be refused. The next line's reference stands for
// a named condition and is accepted, and the last shows that a temporary without state still
// works.
static_assert(!std::is_constructible_v<WaitUntil, OwningCondition>);
static_assert(std::is_constructible_v<WaitUntil, OwningCondition&>);
static_assert(std::is_constructible_v<WaitUntil, decltype([] { return true; })>);

} // namespace

class Routines : public testing_support::RuntimeFixture {
  protected:
    Runner* runner(const char* name = "R") { return GameObject::create(name)->addComponent<Runner>(); }
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    auto* r = runner();
    r->startRoutine(r->waitSeconds(1));
    EXPECT_EQ(r->steps, 1);
}

TEST_F(Routines, GameTimeWaitResumesAfterThreeFramesAtSixtyPerSecond) {
    auto* r = runner();
    r->startRoutine(r->waitSeconds(0.05f));
    // Two frames give about 0.033 s, short of 0.05; the third reaches it.
    frames(2);
    EXPECT_FALSE(r->finished);
    frames(1);
    EXPECT_TRUE(r->finished);
}

TEST_F(Routines, GameTimeWaitHoldsWhileTheTimeScaleIsZero) {
    auto* r = runner();
    r->startRoutine(r->waitSeconds(0.05f));
    Time::setTimeScale(0);
    // Half a second of frames adds no game time at scale 0, so the wait still needs its full three
    // frames afterwards.
    frames(30);
    EXPECT_FALSE(r->finished);
    Time::setTimeScale(1);
    frames(3);
    EXPECT_TRUE(r->finished);
}

TEST_F(Routines, ZeroSecondsAndNextFrameResumeOnTheNextFrameEvenWhenFrozen) {
    Time::setTimeScale(0);
    auto* a = runner("A");
    auto* b = runner("B");
    // A wait of zero seconds still suspends: finished is false right after the start and turns
    // true one frame later, just as for NextFrame.
    a->startRoutine(a->waitSeconds(0));
    b->startRoutine(b->waitFrame());
    EXPECT_FALSE(a->finished);
    EXPECT_FALSE(b->finished);
    frames(1);
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(b->finished);
}

TEST_F(Routines, WaitUntilResumesOnceTheConditionHolds) {
    auto* r = runner();
    bool flag = false;
    r->startRoutine(r->until(&flag));
    frames(3);
    EXPECT_FALSE(r->finished);
    flag = true;
    frames(1);
    EXPECT_TRUE(r->finished);
}

// Under the asan preset this catches a condition released twice, which aborted on g++ 12.
TEST_F(Routines, WaitUntilConditionsWithSeveralCapturesAreReleasedOnce) {
    auto request = std::make_shared<int>(1);
    bool gate = false;
    auto* r = runner();
    r->startRoutine(r->manyCaptures(request, &gate));
    // The request is 1, so the closed gate alone holds the first wait. Opening it lets the routine
    // reach the second wait, which needs a request above 1.
    frames(2);
    EXPECT_EQ(r->steps, 0);
    gate = true;
    frames(1);
    EXPECT_EQ(r->steps, 1);
    *request = 2;
    frames(1);
    EXPECT_TRUE(r->finished);
    // Once the routine has ended, its parameter and the named condition have dropped their copies,
    // leaving the test's own.
    EXPECT_EQ(request.use_count(), 1);

    // A routine ended while it waits releases its condition's state with it.
    auto* gone = runner("Gone");
    *request = 0;
    // With the request at 0 the first condition cannot hold, so the routine is sure to be
    // suspended, still holding its copy, when its object is destroyed.
    gone->startRoutine(gone->manyCaptures(request, &gate));
    frames(1);
    EXPECT_GT(request.use_count(), 1);
    destroy(&gone->gameObject());
    frames(1);
    EXPECT_EQ(request.use_count(), 1);
}

TEST_F(Routines, RealTimeWaitRunsWhileTheGameIsFrozen) {
    Time::setTimeScale(0);
    auto* real = runner("Real");
    auto* game = runner("Game");
    real->startRoutine(real->realSeconds(0.05f));
    game->startRoutine(game->waitSeconds(0.05f));
    frames(2);
    EXPECT_FALSE(real->finished);
    frames(1);
    EXPECT_TRUE(real->finished);
    EXPECT_FALSE(game->finished);

    // Slowed time: the real-time wait counts the frame's real delta, not the scaled one.
    Time::setTimeScale(0.1f);
    auto* slow = runner("Slow");
    slow->startRoutine(slow->realSeconds(0.05f));
    // Three frames are 0.05 s of real time but 0.005 s of game time at scale 0.1. The slow runner
    // therefore finishes while the game-time wait from above is still far from done.
    frames(3);
    EXPECT_TRUE(slow->finished);
    EXPECT_FALSE(game->finished);
}

TEST_F(Routines, StopByHandleLeavesTheOthersRunning) {
    auto* r = runner();
    RoutineHandle a = r->startRoutine(r->loop());
    RoutineHandle b = r->startRoutine(r->loop());
    frames(1);
    // Both loops step once when started and once in the frame: 2 + 2 = 4. With one stopped, two
    // more frames add 2.
    EXPECT_EQ(r->steps, 4);
    r->stopRoutine(a);
    EXPECT_FALSE(r->isRoutineRunning(a));
    EXPECT_TRUE(r->isRoutineRunning(b));
    frames(2);
    EXPECT_EQ(r->steps, 6);
}

TEST_F(Routines, StopFromInsideARoutine) {
    auto* r = runner();
    r->last = r->startRoutine(r->stopsItself());
    frames(3);
    // One step comes at the start and one after the stop in the first frame. A third would mean
    // that the stopped routine was resumed again.
    EXPECT_EQ(r->steps, 2);
    EXPECT_EQ(r->routineCount(), 0u);

    auto* s = runner("S");
    s->startRoutine(s->loop());
    s->startRoutine(s->stopsAll());
    frames(3);
    EXPECT_EQ(s->steps, 2); // the loop ran on frame 0 and 1, then everything stopped
    EXPECT_EQ(s->routineCount(), 0u);
}

TEST_F(Routines, EndWithAHiddenOrDestroyedObject) {
    auto* hidden = runner("H");
    hidden->startRoutine(hidden->loop());
    auto* self = runner("Self");
    self->startRoutine(self->hidesItself());
    auto* gone = runner("G");
    gone->startRoutine(gone->loop());
    frames(1);
    hidden->gameObject().setActive(false);
    ObjectRef goneRef(&gone->gameObject());
    destroy(&gone->gameObject());
    EXPECT_FALSE(goneRef);
    frames(1);
    // Read after a further frame, so the count compared below is one taken when the object was
    // already hidden.
    const int hiddenSteps = hidden->steps;
    frames(3);
    EXPECT_EQ(hidden->steps, hiddenSteps);
    EXPECT_EQ(hidden->routineCount(), 0u);
    // The routine hid its own object and then waited; the step after that wait must not happen.
    EXPECT_EQ(self->steps, 0);
    hidden->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(hidden->steps, hiddenSteps); // showing again does not restart them
}

TEST_F(Routines, ASurvivingObjectKeepsItsRoutinesAcrossASceneChange) {
    scene("One", R"({"objects":[{"name":"Local"}]})");
    scene("Two", R"({"objects":[]})");
    ASSERT_TRUE(rt->sceneManager().load("One"));
    auto* keeper = runner("Keeper");
    dontDestroyOnLoad(&keeper->gameObject());
    keeper->startRoutine(keeper->loop());
    Runner* local = rt->activeScene().findRoot("Local")->addComponent<Runner>();
    local->startRoutine(local->loop());
    ObjectRef localRef(&local->gameObject());
    ASSERT_TRUE(rt->sceneManager().load("Two"));
    EXPECT_FALSE(localRef);
    // Taken after the load, so the two steps expected below come from frames in the new scene
    // alone.
    const int before = keeper->steps;
    frames(2);
    EXPECT_EQ(keeper->steps, before + 2);
}

TEST_F(Routines, StartingOnAHiddenObjectIsRefused) {
    auto* r = runner();
    r->gameObject().setActive(false);
    // The handle tests false, and steps stays 0 because calling loop() merely creates the routine.
    // Its body first runs inside startRoutine, which refuses here.
    EXPECT_FALSE(r->startRoutine(r->loop()));
    EXPECT_EQ(r->steps, 0);
}
