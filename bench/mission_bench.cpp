// A mission of the day scene: building it, and one frame of it while its enemies fight.
#include "game/mission/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "packages/shooter/Enemy.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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

// One frame of mission 1 while the player stands in the open and the enemies come for him: senses,
// movement, shots, physics steps, the HUD. The player cannot die, so the fight goes on throughout.
static void BM_MissionFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    auto data = benchDataDir("gameplay-frame");
    engine::RuntimeOptions o;
    o.dataDir = data.string();
    o.seed = 3;
    engine::Runtime rt(o);
    engine::input() = {};
    engine::Prefs::SetString("LevelToPlay", "01");
    if (!rt.sceneManager().load("GamePlay")) state.SkipWithError("scene did not load");
    auto* gm = engine::find("GameManager")->getComponent<GameManager>();
    gm->ObjectiveContinue();
    shooter::FpsPlayer* player = gm->fpsPlayer();
    player->maxHitPoints = player->hitPoints = 1e9f;
    player->autoFire = false; // the enemies live on
    rt.tick(1.0 / 60);
    // A shot heard across the level: every enemy comes for the player and the fight is on.
    shooter::shooterSystem().noise(player->eyePosition(), 1000);
    for (int i = 0; i < 300; ++i)
        rt.tick(1.0 / 60);
    for (auto _ : state) {
        rt.tick(1.0 / 60);
    }
    int alive = 0, shots = 0;
    for (auto* e : shooter::shooterSystem().enemies()) {
        alive += e->alive;
        shots += e->shotsFired();
    }
    state.counters["enemies"] = alive;
    state.counters["enemyShots"] = shots;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);
