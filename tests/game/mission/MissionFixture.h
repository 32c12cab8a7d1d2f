#pragma once
// The game scene "GamePlay" with three small test levels (tests/data/mission/levels.json) in place
// of its own, a catalogue chosen by each test, and its own saved state.
//   Level01: two spawn points far ahead, one placed guard, a health, an M4, an ammo pickup, a barrel.
//   Level02: no enemies and empty groups, an escape goal 3 units ahead of the start.
//   Level03: one spawn point; no "PickUp" and no "Objects".
#include "support/TempDir.h"

#include "game/data/GameData.h"
#include "game/data/StaticKey.h"
#include "game/mission/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/Weapon.h"
#include "packages/shooter/WeaponSwitcher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace mission_testing {

namespace fs = std::filesystem;
using LevelDataType::LevelInformation;

inline nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A record with every flag off.
inline LevelInformation plainRecord(int bonus = 100, const std::string& text = "Go") {
    LevelInformation r;
    r.levelDescription = text;
    r.levelM4Ammo = 90;
    r.levelGrenadeAmmo = 2;
    r.levelCompleteBounes = bonus;
    return r;
}

// Whether a line of that level holding `part` was written.
inline bool logged(const engine::LogCapture& log, engine::LogLevel level, const std::string& part) {
    for (const auto& l : log.lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

class MissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::input() = {};
        const fs::path src(GSA_SOURCE_ROOT);
        fs::create_directories(assets.path() / "scenes");
        fs::create_symlink(src / "scenes" / "templates", assets.path() / "scenes" / "templates");
        fs::create_symlink(fs::path(GSA_ASSETS_ROOT) / "assets", assets.path() / "assets");
        nlohmann::json scene = readJson(src / "scenes" / "GamePlay.json");
        const nlohmann::json levels =
            readJson(fs::path(GSA_TEST_SOURCE_DIR) / "data" / "mission" / "levels.json");
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "Levels") o = levels;
        assets.write("scenes/GamePlay.json", scene.dump());
        records = {plainRecord(100, "Clear the yard."), plainRecord(200, "Run."), plainRecord(300, "Last.")};
    }
    void TearDown() override {
        rt.reset();
        engine::input() = {};
    }

    // Starts a fresh run whose catalogue is `records`, sets LevelToPlay and loads the game scene.
    GameManager& play(const std::string& levelToPlay = "01", uint64_t seed = 5) {
        rt.reset();
        rt = std::make_unique<engine::Runtime>(
            engine::RuntimeOptions{.dataDir = data.str(), .assetsDir = assets.str(), .seed = seed});
        engine::GameObject* holder = engine::GameObject::create("GameData");
        holder->addComponent<GameData>()->allLevelInformation = records;
        if (!levelToPlay.empty()) engine::Prefs::SetString(StaticKey::LevelToPlay, levelToPlay);
        for (auto [slot, owned] : ownedSlots)
            engine::Prefs::SetInt(StaticKey::ForSlot(StaticKey::HaseWeapon, slot), owned ? 1 : 0);
        EXPECT_TRUE(rt->sceneManager().load("GamePlay"));
        return manager();
    }

    GameManager& manager() const { return *engine::find("GameManager")->getComponent<GameManager>(); }
    shooter::FpsPlayer& player() const { return *manager().fpsPlayer(); }
    shooter::WeaponSwitcher& switcher() const { return *manager().weaponSwitcher(); }
    shooter::Weapon& weapon(engine::GameObject* o) const { return *o->getComponent<shooter::Weapon>(); }
    static std::string text(engine::ui::Text* t) { return t ? t->text : "(no label)"; }
    static bool shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->tick(1.0 / 60);
    }
    void seconds(double s) { rt->runFor(s); }
    // Runs frames until the current manager's background load has replaced the scene. The file is
    // read on a worker thread, so this waits by the clock (at most 30 seconds on a busy machine).
    void waitForLoad() {
        const auto op = manager().loading();
        ASSERT_TRUE(op);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!op->isDone() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(op->isDone());
        ASSERT_FALSE(op->failed());
    }

    testing_support::TempDir data;
    testing_support::TempDir assets;
    std::vector<LevelInformation> records;
    std::vector<std::pair<int, bool>> ownedSlots;
    std::unique_ptr<engine::Runtime> rt;
};

} // namespace mission_testing
