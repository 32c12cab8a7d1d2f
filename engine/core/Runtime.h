#pragma once
// The running game: scenes, time, the frame loop and the registered subsystems. One runtime exists at
// a time; the static helpers (Time, Objects, SceneManager, Prefs) reach it through Runtime::current().
#include "engine/core/PhaseList.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/TypeKey.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Prefs;
class RoutineScheduler;
class SceneManagerImpl;

struct RuntimeOptions {
    std::string dataDir;   // persistent data folder; empty: a temporary folder removed with the runtime
    std::string assetsDir; // folder holding scenes/ and assets/; empty: found next to the program
    bool headless = true;
    std::optional<uint64_t> seed;
    bool portrait = false;
    int width = 1280, height = 720;
    double frameDelta = 1.0 / 60.0; // fixed frame delta of headless and automated runs
    std::string firstScene = "Splash";
    std::string screenshotFile; // write a PNG of frame `screenshotFrame` and quit
    int screenshotFrame = 0;
    // Every other command-line flag, by name without dashes ("--ad-fill 1" -> flags["ad-fill"] = "1").
    std::map<std::string, std::string> flags;
    std::string flag(const std::string& name, const std::string& fallback = "") const {
        auto it = flags.find(name);
        return it == flags.end() ? fallback : it->second;
    }
};

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    // Runs one frame of `dt` real seconds: input, physics steps, per-frame handlers, routines,
    // rendering, deferred destruction, scene switch. A frame run in several ticks draws only in its
    // last (`draw` false for the others).
    void tick(double dt, bool draw = true);
    // Runs frames of `dt` until `seconds` of game time have passed (at least one frame).
    void runFor(double seconds, double dt = 1.0 / 60.0);

    const RuntimeOptions& options() const { return options_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    TimeState& timeState() { return time_; }
    // The preference store and the scene manager. Their layers register them while the runtime
    // creates its systems (before any system that reads them), so the core knows neither.
    Prefs& prefs() { return *prefs_; }
    SceneManagerImpl& sceneManager() { return *scenes_; }
    void registerPrefs(Prefs* prefs, std::string dataFolder) {
        prefs_ = prefs;
        dataFolder_ = std::move(dataFolder);
    }
    // The folder saved state goes into, as the preference store chose it (--data-dir, or the
    // temporary folder of a run without one), so files find it without asking the store.
    const std::string& dataFolder() const { return dataFolder_; }
    bool hasPrefs() const { return prefs_ != nullptr; }
    void registerSceneManager(SceneManagerImpl* scenes) { scenes_ = scenes; }
    RoutineScheduler& routines() { return *routines_; }
    bool inFrame() const { return inFrame_; }

    // The subsystem of that type, or null; found once, then kept by the type's key.
    template <class T> T* system() const {
        const size_t key = typeKey<T>();
        if (key < systemCache_.size() && systemCache_[key].known) return static_cast<T*>(systemCache_[key].system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (systemsReady_) {
            if (key >= systemCache_.size()) systemCache_.resize(key + 1);
            systemCache_[key] = {found, true};
        }
        return found;
    }

    // The application's focus and background state, as the window reports it (or the driver
    // emulates it). A change reaches every active and enabled component at once through
    // onApplicationFocus / onApplicationPause; repeating the current state does nothing.
    void setApplicationFocus(bool hasFocus);
    void setApplicationPaused(bool paused);
    bool applicationHasFocus() const { return hasFocus_; }
    bool applicationPaused() const { return appPaused_ || covered_; }
    // A full-screen advert the game showed covers it: the components hear a pause, as on a phone,
    // until both the advert has gone and the window is back. Going to the background under such an
    // advert is heard as a pause of its own, so the game can tell the two apart.
    void setApplicationCovered(bool covered);
    bool applicationCovered() const { return covered_; }
    bool applicationInBackground() const { return appPaused_; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Engine internals used by objects and components.
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    // A component's enable handler is about to run (it joins its phase lists) or its disable
    // handler is (it leaves them); it was destroyed (it leaves every list at once); it started a
    // routine; its base handler of a phase ran (it leaves that phase for good).
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    void componentDestroyed(Component& c);
    void routineStarted(Component& c);
    void routinesIdle(Component& c); // its last routine ended
    void phaseNotOverridden(Component& c, Phase phase);
    // Members of a phase list, for tests and benchmarks.
    size_t phaseSize(Phase phase) const { return phases_[static_cast<int>(phase)].size(); }
    void queueDestroy(GameObject& o);
    void queueDestroy(Component& c);
    void flushDestroyed();
    // Destroys every object of a scene now (handlers run), used when a scene is replaced.
    void destroySceneObjects(Scene& scene);
    void replaceActiveScene(std::unique_ptr<Scene> scene);
    // Moves a root object of the current scene to the surviving objects.
    void movePersistent(GameObject& root);
    Scene* sceneForNewObjects() { return active_.get(); }
    void forEachSystem(const std::function<void(System&)>& fn);
    // Runs the registered start-up hooks, once per runtime, after the first scene has loaded.
    void runStartupHooksOnce();

  private:
    void notifyPause(bool paused);
    void fixedSteps();
    void runStartsAndUpdates();
    void runLateUpdates();
    void compactComponents();
    // Takes destroyed objects out of their parents' and scenes' lists, one pass per list.
    void sweepDestroyed(std::vector<std::shared_ptr<GameObject>>& objects);

    RuntimeOptions options_;
    TimeState time_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Prefs* prefs_ = nullptr;
    std::string dataFolder_;
    SceneManagerImpl* scenes_ = nullptr;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<System>> systems_;
    struct CachedSystem {
        void* system = nullptr;
        bool known = false;
    };
    mutable std::vector<CachedSystem> systemCache_;
    bool systemsReady_ = false; // all made: a system not found now never will be
    void join(Component& c, Phase phase);
    void leave(Component& c, Phase phase);
    PhaseList& list(Phase phase) { return phases_[static_cast<int>(phase)]; }

    std::vector<Component*> components_; // every live component in creation order (null: removed)
    size_t removedComponents_ = 0;
    uint64_t createdComponents_ = 0;      // creation order of the next component
    PhaseList phases_[kPhaseCount];
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    bool hasFocus_ = true;
    bool appPaused_ = false; // the window (or page) is in the background
    bool covered_ = false;   // a full-screen advert of the game's own is on screen
    bool startupHooksRan_ = false;
    Runtime* previous_ = nullptr;
};

// Registers a static operation that runs once per application start, after the first scene loaded.
struct StartupHook {
    explicit StartupHook(void (*fn)());
};

} // namespace engine
