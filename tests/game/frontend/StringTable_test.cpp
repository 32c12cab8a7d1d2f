// Every text a player reads comes from the string table: the scene files' labels, the catalogue's
// objectives and the store's weapons, and the texts built in code (the advert overlay, the share
// caption) as the game shows them; the shipped font draws every text of every table.
#include "game/frontend/FrontEndFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/ui/RectTransform.h"
#include "game/data/StaticKey.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"
#include "engine/text/Strings.h"
#include "engine/ui/Font.h"

#include <filesystem>
#include <fstream>
#include <set>

using namespace frontend_testing;
namespace fs = std::filesystem;

namespace {

// The (component type, field) pairs of scene data whose text a player reads.
const std::set<std::pair<std::string, std::string>> kVisible = {
    {"Text", "text"},           {"TouchButton", "label"}, {"TouchFireButton", "label"},
    {"GameData", "levelDescription"}, {"WeaponSystem", "name"}, {"WeaponSystem", "weaponDetail"},
    {"MissionControls", "fireLabel"}, {"MissionControls", "unarmedHint"}};

void visibleTexts(const json& j, const std::string& type, std::set<std::string>& out) {
    if (j.is_object()) {
        const std::string t = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : type;
        for (const auto& [k, v] : j.items()) {
            if (v.is_string() && kVisible.count({t, k})) out.insert(v.get<std::string>());
            visibleTexts(v, t, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            visibleTexts(v, type, out);
    }
}

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

} // namespace

using StringTableTest = FrontEndTest;

TEST_F(StringTableTest, EveryVisibleTextOfTheSceneFilesIsInTheEnglishTable) {
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(GSA_ASSETS_ROOT) / "scenes")) {
        if (e.path().extension() != ".json") continue;
        ++files;
        std::set<std::string> texts;
        visibleTexts(readJson(e.path()), "", texts);
        for (const auto& t : texts)
            EXPECT_TRUE(engine::strings::inEnglishTable(t))
                << e.path().filename() << ": \"" << t << "\" (key \"" << engine::strings::keyOf(t) << "\")";
    }
    EXPECT_GT(files, 0u);
}

// The texts built in code meet the table as the player meets them: through the menu's screens and
// settings, the store, the mission list, the adverts of each kind, and missions of each kind with
// their sound cues and pause panel.
TEST_F(StringTableTest, TextsShownInPlayAreAllInTheEnglishTable) {
    engine::strings::clearMissing();
    toMenu();
    drive({{"cmd", "ads.configure"}, {"fill", true}, {"outcome", "manual"}});
    menu("SettingScreen");
    for (const char* op : {"SoundOffButtonClicked", "SoundOnButtonClicked"}) {
        call("Canvas/SettingScreen", "Setting", op);
        step(2);
    }
    call("Canvas/SettingScreen", "ControlOptions", "SoundCuesOn");
    for (const char* op : {"Back", "ExitScreen", "No", "WeaponScreen"}) {
        menu(op);
        step(3);
    }
    for (int i = 0; i < 6; ++i) {
        call("Canvas/WeaponScreen", "WeaponSystem", "NextWeapon");
        step(2);
    }
    menu("Back");
    menu("MissionScreen");
    step(3);
    menu("MissionSelect", "GamePlayNight");
    step(3);
    // A tap on a locked mission of the list says which to complete first (once the video the set
    // offered is watched).
    press("Canvas/MissionScreen/Play");
    step(2);
    if (drive({{"cmd", "ads.state"}}).value("shown", json()).is_object()) {
        drive({{"cmd", "ads.finish"}, {"outcome", "complete"}});
        step(3);
    }
    {
        engine::GameObject* locked = engine::find("Canvas/LevelScreen/Missions/Content/02");
        ASSERT_NE(locked, nullptr);
        engine::Vec3 c[4];
        engine::ui::RectTransform::of(*locked).worldCorners(c);
        const float h = static_cast<float>(engine::Screen::height());
        drive({{"cmd", "tap"}, {"x", (c[0].x + c[2].x) / 2}, {"y", h - (c[0].y + c[2].y) / 2}});
        step(2);
        EXPECT_TRUE(shown("Canvas/LevelScreen/LockedHint"));
    }
    menu("BackToMissionScreen");
    menu("MoreCashScreen");
    step(3);
    menu("ShowRewardedVideoFreeCash");
    step(30);
    drive({{"cmd", "ads.finish"}, {"outcome", "complete"}});
    step(30);
    call("AdvertisementManager", "AdvertisementManager", "ShowInterstitial");
    step(30);
    drive({{"cmd", "ads.finish"}, {"outcome", "close"}});
    step(3);

    // An escape, an unarmed escape and a wounded start, each with its objective typed out, the fight
    // under way with every sound cue the mission can show, and the pause panel.
    for (int mission : {3, 8, 7}) {
        SCOPED_TRACE(mission);
        playMission(mission, 4); // the objective typed out
        const shooter::FpsPlayer* player = shooter::shooterSystem().player;
        ASSERT_NE(player, nullptr);
        const engine::Vec3 at = player->transform().position(), back = -player->aimDirection();
        for (const char* sound : {"EnemyFire", "GrenadeLanded", "Explosion", "EnemyFootstep"}) {
            shooter::playSound(sound, at + back * 5.0f);
            step(1);
        }
        call("GameManager", "GameManager", "PauseGame");
        step(3);
    }

    std::string missing;
    for (const auto& m : engine::strings::missing())
        missing += "\n  \"" + m + "\"";
    EXPECT_TRUE(engine::strings::missing().empty()) << "not in assets/strings/en.json:" << missing;
}

TEST_F(StringTableTest, TheShippedFontDrawsEveryTextOfEveryTable) {
    const fs::path tables = fs::path(GSA_ASSETS_ROOT) / "assets" / "strings";
    ASSERT_TRUE(fs::is_regular_file(tables / "en.json"));
    for (const auto& e : fs::directory_iterator(tables)) {
        const json table = readJson(e.path());
        for (const auto& [key, text] : table["strings"].items())
            for (bool bold : {false, true})
                EXPECT_TRUE(engine::ui::fonts::hasGlyphs("Arial.ttf", bold, text.get<std::string>()))
                    << e.path().filename() << ": \"" << text.get<std::string>() << "\"" << (bold ? " bold" : "");
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(GSA_ASSETS_ROOT) / "assets" / "fonts" / "LiberationSans-Regular.ttf"));
}
