// Frame loop, routines, preference writes and scene loading.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The random suffix keeps runs from sharing a folder; each caller removes its own at the end.
std::filesystem::path freshDir(const char* tag) {
    std::random_device rd;
    auto p =
        std::filesystem::temp_directory_path() / (std::string("gsa-bench-") + tag + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

class Spinner : public engine::Component {
  public:
    float speed = 50;
    // BM_SceneLoad writes this same "speed" key into its scene file, so the two names must agree.
    static void reflect(engine::Reflect<Spinner>& r) { r.field("speed", &Spinner::speed); }

  protected:
    // Uses a fixed step rather than the tick's delta: a speed of 50 turns the object by 0.8 on
    // each update.
    void update() override { transform().rotate(engine::Vec3(0, 1, 0), speed * 0.016f); }
};

class Waiter : public engine::Component {
  public:
    int done = 0;
    // The count rises only after both waits, so done tells BM_Routines how many routines have run
    // to the end. The 0.02 s wait is longer than one tick of 1/60 s.
    engine::Routine run() {
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds{0.02f};
        ++done;
    }
};

} // namespace

GSA_COMPONENT(Spinner);

static void BM_FrameObjects(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto dir = freshDir("frame");
    engine::RuntimeOptions o;
    o.dataDir = dir.string();
    engine::Runtime rt(o);
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::create("Obj")->addComponent<Spinner>();
    // One tick before the loop keeps the work of the objects' first frame out of the timing.
    rt.tick(1.0 / 60);
    for (auto _ : state)
        rt.tick(1.0 / 60);
    // Counts one item per object per tick, so the reported rate is object updates, not frames.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_Routines(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto dir = freshDir("routines");
    engine::RuntimeOptions o;
    o.dataDir = dir.string();
    engine::Runtime rt(o);
    auto* w = engine::GameObject::create("Waiter")->addComponent<Waiter>();
    for (auto _ : state) {
        // Reset on each pass, since the loop below compares done with the number of routines
        // started in this pass alone.
        w->done = 0;
        for (int i = 0; i < state.range(0); ++i)
            w->startRoutine(w->run());
        // Ticks until every routine has finished, so the time covers starting, both waits and the
        // frames between.
        while (w->done < state.range(0))
            rt.tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Routines)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_PrefsWrite(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto dir = freshDir("prefs");
    engine::Prefs prefs(dir.string());
    for (auto _ : state) {
        // The writes share 64 keys, about 156 each for 10000, so nearly all of them overwrite an
        // existing key with a new value.
        for (int i = 0; i < state.range(0); ++i)
            prefs.setInt("Key" + std::to_string(i % 64), i);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWrite)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_SceneLoad(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto assets = freshDir("scene");
    auto data = freshDir("scene-data");
    std::filesystem::create_directories(assets / "scenes");
    {
        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < state.range(0); ++i)
            objects.push_back({{"name", "Obj" + std::to_string(i)},
                               {"position", {i, 0, 0}},
                               {"rotation", {0, i % 360, 0}},
                               {"components", {{{"type", "Spinner"}, {"speed", 10}}}}});
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the runtime loads it.
        std::ofstream(assets / "scenes" / "Big.json") << nlohmann::json{{"objects", objects}}.dump();
    }
    engine::RuntimeOptions o;
    o.dataDir = data.string();
    o.assetsDir = assets.string();
    engine::Runtime rt(o);
    for (auto _ : state) {
        // No tick follows, so the loop times the load call and not the scene's first frame.
        if (!rt.sceneManager().load("Big")) state.SkipWithError("scene did not load");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SceneLoad)->Arg(5000)->Unit(benchmark::kMillisecond);

// Leaving a scene of many root objects (each with a component): destruction must stay linear.
static void BM_SceneUnload(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto dir = freshDir("unload");
    engine::RuntimeOptions o;
    o.dataDir = dir.string();
    engine::Runtime rt(o);
    for (auto _ : state) {
        state.PauseTiming();
        // Made active before the objects are created, so that they belong to the scene that the
        // timed call replaces.
        rt.replaceActiveScene(std::make_unique<engine::Scene>("Many"));
        for (int i = 0; i < state.range(0); ++i)
            engine::GameObject::create("Obj")->addComponent<Spinner>();
        state.ResumeTiming();
        // The only timed step: swapping in an empty scene destroys "Many" and its objects.
        rt.replaceActiveScene(std::make_unique<engine::Scene>("Empty"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}
// The second size doubles the first, so linear destruction shows as about twice the time. The
// fixed count matters because the library would otherwise choose one from the timed part, ignoring
// the cost of building each scene.
BENCHMARK(BM_SceneUnload)->Arg(100000)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);
