#pragma once
// The game's own splash and menu scenes with their own saved state, driven through the automation
// driver as the acceptance scripts drive the binary.
#include "support/TempDir.h"

#include "engine/automation/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/StaticKey.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace frontend_testing {

using nlohmann::json;

class FrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        dataDir = data.str();
        start();
    }
    void TearDown() override {
        driver.reset();
        rt.reset();
    }

    // A fresh start of the game on the same saved state.
    void start() {
        driver.reset();
        rt.reset();
        engine::RuntimeOptions o;
        o.dataDir = dataDir;
        o.seed = 7;
        o.portrait = portrait;
        rt = std::make_unique<engine::Runtime>(o);
        driver = std::make_unique<engine::Driver>(*rt);
    }

    // One driver request; fails the test when the driver refuses it.
    json drive(json request) {
        json answer = driver->handle(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    json get(const std::string& path) { return drive({{"cmd", "get"}, {"path", path}}); }
    bool shown(const std::string& path) { return get(path).value("shown", false); }
    std::string text(const std::string& path) { return get(path).value("text", std::string{}); }
    json field(const std::string& path, const std::string& component, const std::string& name) {
        return get(path)["components"][component][name];
    }
    json call(const std::string& path, const std::string& component, const std::string& op,
              json arg = nullptr) {
        json r = {{"cmd", "call"}, {"path", path}, {"component", component}, {"op", op}};
        if (!arg.is_null()) r["arg"] = arg;
        return drive(r);
    }
    json menu(const std::string& op, json arg = nullptr) { return call("Menu", "Menu", op, arg); }
    json press(const std::string& path) { return drive({{"cmd", "press"}, {"path", path}}); }
    json step(int frames) { return drive({{"cmd", "step"}, {"frames", frames}}); }
    json stepSeconds(double s) { return drive({{"cmd", "step"}, {"seconds", s}}); }
    std::string scene() { return step(0)["scene"]; }
    float timeScale() { return drive({{"cmd", "timescale"}})["value"]; }
    int prefInt(const std::string& key, int fallback = 0) {
        return drive({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}, {"default", fallback}})["value"];
    }
    bool hasPref(const std::string& key) { return drive({{"cmd", "prefs.has"}, {"key", key}})["has"]; }
    void setPref(const std::string& key, int value) {
        drive({{"cmd", "prefs.set"}, {"key", key}, {"type", "int"}, {"value", value}});
    }
    void setPref(const std::string& key, const std::string& value) {
        drive({{"cmd", "prefs.set"}, {"key", key}, {"type", "string"}, {"value", value}});
    }
    std::string prefString(const std::string& key) {
        return drive({{"cmd", "prefs.get"}, {"key", key}, {"type", "string"}})["value"];
    }
    json sound() { return drive({{"cmd", "sound.state"}}); }
    // The id of the click the audio controller started last: it changes with every click.
    int clickId() { return field("AudioController", "AudioController", "uiButtonSoundFileId"); }

    // The splash, the consent prompt answered with `answer` (a button of the prompt) and the menu.
    void toMenu(const std::string& answer = "Random") {
        drive({{"cmd", "load"}, {"scene", "Splash"}});
        stepSeconds(2.05);
        if (shown("Canvas/GDPR")) press("Canvas/GDPR/" + answer);
        stepSeconds(2.05);
        step(2);
        ASSERT_EQ(scene(), "Menu");
    }

    // Mission `mission` of the day set under way: loaded, its objective read for `reading` seconds
    // and closed.
    void playMission(int mission, double reading = 0) {
        setPref("LevelToPlay", FormatTwoDigits(mission));
        drive({{"cmd", "load"}, {"scene", "GamePlay"}});
        step(1);
        if (reading > 0) stepSeconds(reading);
        press("MissionPanels/ObjectivePanel/Card/ContinueButton");
        step(2);
    }

    testing_support::TempDir data;
    std::string dataDir;   // the saved state the next start() uses
    bool portrait = false; // the next start() on a portrait screen
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::Driver> driver;
};

} // namespace frontend_testing
