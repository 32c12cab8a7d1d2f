// A mission of the day scene: building it, and one frame of it while its enemies fight.
#include "game/mission/GameManager.h"

#include "bench/AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

std::filesystem::path benchDataDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("gsa-bench-") + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

// Loading "GamePlay" with its 20 levels and building mission 1, as the loading bar waits for it.
static void BM_GameSceneLoad(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto data = benchDataDir("gameplay-load");
    engine::RuntimeOptions o;
    o.dataDir = data.string();
    o.seed = 3;
    engine::Runtime rt(o);
    engine::Prefs::SetString("LevelToPlay", "01");
    for (auto _ : state) {
        if (!rt.sceneManager().load("GamePlay")) state.SkipWithError("scene did not load");
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

namespace {

// Mission 1 built in the day scene, its objective closed, the player unkillable and holding fire.
GameManager& startMission(engine::Runtime& rt, benchmark::State& state) {
    engine::input() = {};
    engine::Prefs::SetString("LevelToPlay", "01");
    if (!rt.sceneManager().load("GamePlay")) state.SkipWithError("scene did not load");
    auto* gm = engine::find("GameManager")->getComponent<GameManager>();
    gm->ObjectiveContinue();
    shooter::FpsPlayer* player = gm->fpsPlayer();
    player->maxHitPoints = player->hitPoints = 1e9f;
    player->autoFire = false; // the enemies live on
    return *gm;
}

// What the interface laid out a frame since the counts were taken (the HUD lays out again only
// what changed): layout passes, the full ones among them, rectangles placed.
struct UiCounts {
    uint64_t layouts, full, rects;
};
UiCounts uiCounts() {
    const auto* ui = engine::ui::UiSystem::get();
    return {ui->layoutCount(), ui->fullLayoutCount(), ui->rectsLaidOut()};
}
void countLayouts(benchmark::State& state, const UiCounts& before) {
    const UiCounts now = uiCounts();
    auto perFrame = [](uint64_t n) { return benchmark::Counter(double(n), benchmark::Counter::kAvgIterations); };
    state.counters["uiLayouts"] = perFrame(now.layouts - before.layouts);
    state.counters["uiFullLayouts"] = perFrame(now.full - before.full);
    state.counters["uiRects"] = perFrame(now.rects - before.rects);
}

// C++ allocations a frame since `before` (a steady frame should make none).
void countAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void countEnemies(benchmark::State& state) {
    int alive = 0, shots = 0;
    for (auto* e : shooter::shooterSystem().enemies()) {
        alive += e->alive;
        shots += e->shotsFired();
    }
    state.counters["enemies"] = alive;
    state.counters["enemyShots"] = shots;
}

// Replaces the mission's enemies by `count` soldiers in rows across the open field behind the
// huts, facing the player's start, drawn from the mission's own enemy templates.
void replaceEnemies(GameManager& gm, int count) {
    std::vector<engine::ObjectRef> kept;
    for (auto& ref : gm.levelResources) {
        engine::GameObject* o = ref.get();
        if (o && o->getComponent<shooter::Enemy>())
            engine::destroy(o);
        else
            kept.push_back(ref);
    }
    gm.levelResources = std::move(kept);
    engine::GameObject* level = gm.allLevels->child(0);
    const float x0 = -18, x1 = 18, z0 = 15, z1 = 28;
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * (x1 - x0) / (z1 - z0)))));
    const int rows = (count + cols - 1) / cols;
    const engine::Quat facing = engine::eulerDegrees({0, 180, 0});
    for (int i = 0; i < count; ++i) {
        const float u = cols > 1 ? float(i % cols) / float(cols - 1) : 0.5f;
        const float v = rows > 1 ? float(i / cols) / float(rows - 1) : 0.5f;
        const engine::Vec3 local{x0 + (x1 - x0) * u, 0.1f, z0 + (z1 - z0) * v};
        const auto& tmpl = gm.enemyRefrance[static_cast<size_t>(i) % gm.enemyRefrance.size()];
        if (auto* e = engine::instantiate(tmpl, level->transform().transformPoint(local), facing))
            gm.levelResources.emplace_back(e);
    }
    gm.levelEnemyCount = count;
}

} // namespace

// One frame of mission 1 while the player stands in the open and the enemies come for him: senses,
// movement, shots, physics steps, the HUD. The player cannot die, so the fight goes on throughout.
// The same frame with the soldiers walking straight at their goals (no navigation mesh, no crowd), the
// way they moved before they had one: what navigation costs a frame.
static void missionFrame(benchmark::State& state, bool navigation) {
    engine::Log::setEcho(false);
    auto data = benchDataDir("gameplay-frame");
    engine::RuntimeOptions o;
    o.dataDir = data.string();
    o.seed = 3;
    engine::Runtime rt(o);
    if (!navigation) engine::setNavigationLayers(0);
    GameManager& gm = startMission(rt, state);
    rt.tick(1.0 / 60);
    // A shot heard across the level: every enemy comes for the player and the fight is on.
    shooter::shooterSystem().noise(gm.fpsPlayer()->eyePosition(), 1000);
    for (int i = 0; i < 300; ++i)
        rt.tick(1.0 / 60);
    const UiCounts layouts = uiCounts();
    const uint64_t allocations = bench::allocations();
    for (auto _ : state) {
        rt.tick(1.0 / 60);
    }
    countAllocations(state, allocations);
    countEnemies(state);
    countLayouts(state, layouts);
    std::filesystem::remove_all(data);
    engine::setNavigationLayers(engine::Physics::kDefaultRaycastLayers & ~(1 << shooter::kEnemyLayer));
}
static void BM_MissionFrame(benchmark::State& state) {
    missionFrame(state, true);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);
static void BM_MissionFrameWithoutNavigation(benchmark::State& state) {
    missionFrame(state, false);
}
BENCHMARK(BM_MissionFrameWithoutNavigation)->Unit(benchmark::kMicrosecond);

// One frame of mission 1's level with E soldiers fighting the player, who strafes left and right
// (a second each way): how the frame grows with the enemies.
static void BM_MissionScale(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto data = benchDataDir("gameplay-scale");
    engine::RuntimeOptions o;
    o.dataDir = data.string();
    o.seed = 3;
    engine::Runtime rt(o);
    GameManager& gm = startMission(rt, state);
    replaceEnemies(gm, static_cast<int>(state.range(0)));
    rt.tick(1.0 / 60);
    shooter::shooterSystem().noise(gm.fpsPlayer()->eyePosition(), 1000);
    int frame = 0;
    auto strafe = [&] { engine::input().move = {(frame++ / 60) % 2 ? -1.0f : 1.0f, 0}; };
    for (int i = 0; i < 300; ++i) {
        strafe();
        rt.tick(1.0 / 60);
    }
    const uint64_t allocations = bench::allocations();
    for (auto _ : state) {
        strafe();
        rt.tick(1.0 / 60);
    }
    countAllocations(state, allocations);
    countEnemies(state);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MissionScale)->Arg(4)->Arg(15)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
