/*
 * Drives the game frame by frame: each tick advances the clocks, runs fixed steps, starts and
 * updates, routines and late updates, then lets the systems draw and carries out the queued
 * destructions. Components sit in one registry and join or leave per-phase lists as they are
 * enabled, started, disabled or destroyed, so a phase visits just its members. Destruction has two
 * stages: queueing silences the components at once, and a later flush runs their last handlers and
 * unlinks them. Creation numbers order the phase lists and give each phase its upper bound. The
 * static time functions read the clocks of the current runtime, so one must exist.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Runtime* g_current = nullptr;

struct SystemEntry {
    int order;
    SystemFactory factory;
};
// A function-local static is built on first use, so registrars constructed during static
// initialisation can add to it whichever source file initialises first.
std::vector<SystemEntry>& systemEntries() {
    static std::vector<SystemEntry> e;
    return e;
}
std::vector<void (*)()>& startupHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
} // namespace

SystemRegistrar::SystemRegistrar(int order, SystemFactory factory) {
    systemEntries().push_back({order, std::move(factory)});
}

StartupHook::StartupHook(void (*fn)()) {
    startupHooks().push_back(fn);
}

// The runtime makes itself current before the factories run, so they can already reach it. The
// registry is copied before sorting and stays intact for a later runtime; entries of equal order
// keep their registration order. A factory may return null to add no system. Until systemsReady_
// is set, lookups are not cached, so a system missed early can still be found later.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    previous_ = g_current;
    g_current = this;
    if (options_.seed) Random::seed(*options_.seed);
    active_ = std::make_unique<Scene>("");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
    routines_ = std::make_unique<RoutineScheduler>();
    auto entries = systemEntries();
    std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& e : entries)
        if (auto s = e.factory(*this)) systems_.push_back(std::move(s));
    systemsReady_ = true;
}

Runtime::~Runtime() {
    destroySceneObjects(*active_);
    destroySceneObjects(*persistent_);
    flushDestroyed();
    // Systems go after the objects that may use them, in reverse order of creation.
    systemsReady_ = false;
    // The cache holds raw pointers into the systems, so it is emptied before they go. With
    // systemsReady_ false, a lookup during teardown is not stored either.
    systemCache_.clear();
    while (!systems_.empty())
        systems_.pop_back();
    g_current = previous_;
}

Runtime& Runtime::current() {
    return *g_current;
}
bool Runtime::exists() {
    return g_current != nullptr;
}

void Runtime::forEachSystem(const std::function<void(System&)>& fn) {
    for (auto& s : systems_)
        fn(*s);
}

// Numbers start at 1, leaving seq_ 0 to mean "never registered", which join() refuses. The slot is
// the index in components_, so removal needs no search.
void Runtime::registerComponent(Component& c) {
    c.updateSlot_ = static_cast<int>(components_.size());
    c.seq_ = ++createdComponents_;
    components_.push_back(&c);
}

// The inPhases_ bit mirrors membership, so joining twice adds one entry; a noPhases_ bit bars the
// phase for good.
void Runtime::join(Component& c, Phase phase) {
    const uint8_t bit = phaseBit(phase);
    if ((c.inPhases_ & bit) || (c.noPhases_ & bit) || c.seq_ == 0) return;
    c.inPhases_ |= bit;
    list(phase).add(&c, c.seq_);
}

void Runtime::leave(Component& c, Phase phase) {
    const uint8_t bit = phaseBit(phase);
    if (!(c.inPhases_ & bit)) return;
    c.inPhases_ &= static_cast<uint8_t>(~bit);
    list(phase).remove(&c, c.seq_);
}

// A component not yet started joins the start list alone. The start pass sets started_ and calls
// this again, which then adds the three update phases.
void Runtime::componentEnabled(Component& c) {
    if (c.isDestroyed()) return;
    if (!c.started_) {
        join(c, Phase::Start);
        return;
    }
    join(c, Phase::Update);
    join(c, Phase::FixedUpdate);
    join(c, Phase::LateUpdate);
}

// The routine list is left out here; it is left on destruction or through routinesIdle().
void Runtime::componentDisabled(Component& c) {
    for (Phase p : {Phase::Start, Phase::Update, Phase::FixedUpdate, Phase::LateUpdate})
        leave(c, p);
}

void Runtime::componentDestroyed(Component& c) {
    componentDisabled(c);
    leave(c, Phase::Routines);
}

void Runtime::routineStarted(Component& c) {
    if (!c.isDestroyed()) join(c, Phase::Routines);
}

void Runtime::routinesIdle(Component& c) {
    leave(c, Phase::Routines);
}

void Runtime::phaseNotOverridden(Component& c, Phase phase) {
    leave(c, phase);
    c.noPhases_ |= phaseBit(phase);
}

// The slot is nulled, not erased, so other components keep their indices and index loops under way
// stay valid. The slot of -1 makes a second call do nothing.
void Runtime::unregisterComponent(Component& c) {
    componentDestroyed(c);
    if (c.updateSlot_ < 0) return;
    if (static_cast<size_t>(c.updateSlot_) < components_.size() && components_[c.updateSlot_] == &c) {
        components_[c.updateSlot_] = nullptr;
        ++removedComponents_;
    }
    c.updateSlot_ = -1;
}

void Runtime::compactComponents() {
    for (auto& l : phases_)
        l.compact();
    // Compaction waits until removed * 2 reaches size + 64: a list of 1000 needs 532 holes, and
    // one shorter than 64 is never compacted. Erasing keeps creation order, but every slot index
    // must then be renewed.
    if (removedComponents_ * 2 < components_.size() + 64) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->updateSlot_ = static_cast<int>(i);
    removedComponents_ = 0;
}

void Runtime::tick(double dt, bool draw) {
    inFrame_ = true;
    ++time_.frame;
    // No frame length that is not a finite, non-negative number reaches game time.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    time_.unscaledDelta = dt;
    time_.delta = dt * time_.scale;
    time_.time += time_.delta;
    time_.unscaledTime += dt;

    for (auto& s : systems_)
        s->frameBegin();
    // Fixed steps precede starts, so a component started in this frame gets its first
    // fixedUpdate() in a later one.
    fixedSteps();
    runStartsAndUpdates();
    routines_->tick(list(Phase::Routines), createdComponents_ + 1, time_.delta, time_.unscaledDelta,
                    time_.frame);
    runLateUpdates();
    for (auto& s : systems_)
        s->afterUpdate();
    if (draw)
        for (auto& s : systems_)
            s->render();
    // Destruction follows rendering, so objects queued during the handlers are still in their
    // scene while the systems draw.
    flushDestroyed();
    compactComponents();
    for (auto& s : systems_)
        s->frameEnd();
    inFrame_ = false;
    for (auto& s : systems_)
        s->betweenFrames();
    runStartupHooksOnce();
}

// The 1e-9 slack absorbs rounding: sixty frames of 1/60 may add up to just under 1 and would
// otherwise cost one more. At time scale 0 game time stands still, so the loop ends after one
// frame.
void Runtime::runFor(double seconds, double dt) {
    const double end = time_.time + seconds - 1e-9;
    do {
        tick(dt);
    } while (time_.time < end && time_.scale > 0 && !quit_);
}

// Game time is saved up and spent in whole steps, the rest carrying over: with a step of 0.02, a
// frame of 0.05 runs two and keeps 0.01. At most eight run per frame, and reaching eight clears
// the remainder too.
void Runtime::fixedSteps() {
    fixedAccumulator_ += time_.delta;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        list(Phase::FixedUpdate).run(createdComponents_ + 1, [](Component* c) { c->fixedUpdate(); });
        for (auto& s : systems_)
            s->fixedStep(Time::fixedDeltaTime);
        time_.inFixedStep = false;
    }
    if (steps == 8) fixedAccumulator_ = 0; // a very long frame: drop the backlog
}

void Runtime::runStartsAndUpdates() {
    // Components created from here on start next frame, as do those their handlers create.
    const uint64_t bound = createdComponents_ + 1;
    list(Phase::Start).run(bound, [this](Component* c) {
        // The order matters: started_ must be set before componentEnabled() for the update phases
        // to be joined, and both precede start() so that a component disabling itself there leaves
        // them again.
        leave(*c, Phase::Start);
        c->started_ = true;
        componentEnabled(*c);
        c->start();
    });
    list(Phase::Update).run(bound, [](Component* c) { c->update(); });
}

void Runtime::runLateUpdates() {
    list(Phase::LateUpdate).run(createdComponents_ + 1, [](Component* c) { c->lateUpdate(); });
}

void Runtime::setApplicationFocus(bool hasFocus) {
    if (hasFocus == hasFocus_) return;
    hasFocus_ = hasFocus;
    Log::info("Application {} focus", hasFocus ? "regained" : "lost");
    // Handlers may add components and reallocate the vector, so the loop goes by index and skips
    // slots nulled meanwhile.
    const size_t n = components_.size(); // components added by a handler hear the next change
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && c->isActiveAndEnabled())
            c->onApplicationFocus(hasFocus);
}

void Runtime::setApplicationPaused(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    Log::info("Application {}", paused ? "paused (in the background)" : "resumed");
    // Under an advert the application already counts as paused; only the going away is news.
    if (!covered_ || paused) notifyPause(paused || covered_);
}

// Components hear only a change of the combined state. Covered, sent to the background, brought
// back, then uncovered gives pause, pause, nothing, resume.
void Runtime::setApplicationCovered(bool covered) {
    if (covered == covered_) return;
    const bool wasPaused = applicationPaused();
    covered_ = covered;
    if (applicationPaused() != wasPaused) notifyPause(!wasPaused);
}

void Runtime::notifyPause(bool paused) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && c->isActiveAndEnabled())
            c->onApplicationPause(paused);
}

namespace {
void forEachComponentInTree(GameObject& o, Runtime& rt, void (Runtime::*fn)(Component&)) {
    if (!o.contentsBuilt()) return; // never built: nothing on it or below
    for (auto& c : o.components())
        (rt.*fn)(*c);
    for (auto& ch : o.children())
        forEachComponentInTree(*ch, rt, fn);
}
} // namespace

// Only the top object is queued, though the components of its whole subtree leave their phase
// lists now. The weak pointer lets the flush skip an object already gone.
void Runtime::queueDestroy(GameObject& o) {
    if (o.destroyed_) return;
    o.markDestroyed();
    forEachComponentInTree(o, *this, &Runtime::componentDestroyed); // no calls from now on
    destroyQueue_.push_back(o.weak_from_this());
}

void Runtime::queueDestroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    componentDestroyed(c);
    componentDestroyQueue_.push_back(&c);
}

namespace {
void destroyTree(GameObject& o, std::vector<Component*>& comps) {
    if (!o.contentsBuilt()) return; // never built: nothing on it or below
    for (auto& c : o.components())
        comps.push_back(c.get());
    for (int i = 0; i < o.childCount(); ++i)
        destroyTree(*o.child(i), comps);
}
} // namespace

// Handlers can queue further destructions, so each pass moves the queues into locals and the loop
// repeats until both are empty. After 64 passes the rest stays queued for the next flush.
void Runtime::flushDestroyed() {
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            GameObject& owner = c->gameObject();
            if (c->enableCalled_) {
                // Cleared before the handler, so onDisable() is not run again for the same enable.
                c->enableCalled_ = false;
                componentDisabled(*c);
                c->onDisable();
            }
            c->stopAllRoutines();
            if (c->awoken_) c->onDestroy();
            unregisterComponent(*c);
            auto& list = owner.components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            owner.touch();
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Objects leave their sibling lists in one sweep per list afterwards, so a scene of many
        // roots goes in linear time.
        std::vector<std::shared_ptr<GameObject>> detached;
        detached.reserve(objects.size());
        for (auto& w : objects) {
            auto obj = w.lock();
            if (!obj) continue;
            std::vector<Component*> all;
            destroyTree(*obj, all);
            obj->activeSelf_ = false;
            obj->refreshActive(false); // disable handlers, routines stop
            // All onDestroy() handlers of the tree run before any of its components is
            // unregistered.
            for (Component* c : all) {
                c->destroyed_ = true;
                c->stopAllRoutines();
                if (c->awoken_) c->onDestroy();
            }
            for (Component* c : all)
                unregisterComponent(*c);
            detached.push_back(std::move(obj));
        }
        sweepDestroyed(detached);
    }
}

// Marking first and erasing per list avoids a search per object: 1000 roots of one scene name the
// same list 1000 times, sorting and unique leave it once, and one pass removes them all. Parent
// links are cleared last because the first loop needs them to find the lists.
void Runtime::sweepDestroyed(std::vector<std::shared_ptr<GameObject>>& objects) {
    std::vector<std::vector<std::shared_ptr<GameObject>>*> lists;
    for (auto& obj : objects) {
        obj->sweep_ = true;
        if (obj->parent_) obj->parent_->touch();
        if (obj->parent_)
            lists.push_back(&obj->parent_->children_);
        else if (obj->scene_)
            lists.push_back(&obj->scene_->roots_);
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists)
        std::erase_if(*list, [](const std::shared_ptr<GameObject>& o) { return o->sweep_; });
    for (auto& obj : objects) {
        obj->sweep_ = false;
        obj->parent_ = nullptr;
        obj->transform_.parentChanged();
        obj->setSceneRecursive(nullptr);
    }
}

void Runtime::destroySceneObjects(Scene& scene) {
    for (auto& s : systems_)
        s->sceneUnloading(scene);
    const bool wasInFrame = inFrame_;
    inFrame_ = true; // queue all first, so every object sees the others alive in its handlers
    auto roots = scene.roots_;
    for (auto& r : roots)
        queueDestroy(*r);
    inFrame_ = wasInFrame;
    flushDestroyed();
}

// The old scene stays active while its objects' handlers run.
void Runtime::replaceActiveScene(std::unique_ptr<Scene> scene) {
    destroySceneObjects(*active_);
    active_ = std::move(scene);
}

// Applies to roots only. The local shared pointer keeps the object alive between leaving one list
// and entering the other.
void Runtime::movePersistent(GameObject& root) {
    if (!root.scene_ || root.parent_) return;
    auto self = root.shared_from_this();
    std::erase(root.scene_->roots_, self);
    persistent_->roots_.push_back(self);
    root.setSceneRecursive(persistent_.get());
    root.touch();
}

void Runtime::runStartupHooksOnce() {
    // The runtime begins with an unnamed scene, so an empty name means none has loaded yet. The
    // flag is set before the hooks, so a hook that ticks the runtime cannot start them again.
    if (startupHooksRan_ || active_->name().empty()) return;
    startupHooksRan_ = true;
    for (auto* fn : startupHooks())
        fn();
}

// Time and Objects read the current runtime.
float Time::deltaTime() {
    return static_cast<float>(Runtime::current().timeState().delta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Runtime::current().timeState().unscaledDelta);
}
float Time::timeScale() {
    return static_cast<float>(Runtime::current().timeState().scale);
}
// NaN would pass through clamp, so it is refused and the old scale stays; negatives become 0. The
// new scale affects delta from the next tick.
void Time::setTimeScale(float scale) {
    if (std::isnan(scale)) return;
    Runtime::current().timeState().scale = std::clamp(scale, 0.0f, Time::maxTimeScale);
}
double Time::time() {
    return Runtime::current().timeState().time;
}
double Time::unscaledTime() {
    return Runtime::current().timeState().unscaledTime;
}
long long Time::frameCount() {
    return Runtime::current().timeState().frame;
}
bool Time::inFixedStep() {
    return Runtime::current().timeState().inFixedStep;
}

} // namespace engine
