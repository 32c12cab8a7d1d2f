// The audio controller and the sound switch: silent splash, menu music, clicks, and sound off
// across a restart.
#include "game/frontend/FrontEndFixture.h"

using namespace frontend_testing;
using SoundTest = FrontEndTest;

namespace {
std::vector<json> playing(const json& state, const std::string& type) {
    std::vector<json> out;
    for (const auto& a : state["playing"])
        if (a["type"] == type && !a["stopping"].get<bool>()) out.push_back(a);
    return out;
}
} // namespace

TEST_F(SoundTest, SplashIsSilentAndEachMenuVisitRestartsOneCopyOfTheMusic) {
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    json s = sound();
    for (const auto& a : s["playing"])
        EXPECT_EQ(a["volume"], 0.0) << a.dump();
    for (const char* kind : {"global", "music", "sounds", "uiSounds", "master"})
        EXPECT_EQ(s[kind], 1.0) << kind;

    toMenu();
    json before; // the music of the visit before, as it stood past its fade-in
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        if (visit > 0) {
            // Each entry fades the old copy out and starts the music anew from its beginning.
            step(1);
            const auto fresh = playing(sound(), "music");
            ASSERT_EQ(fresh.size(), 1u);
            EXPECT_NE(fresh[0]["id"], before["id"]) << "a new copy, not the old one revived";
            EXPECT_LT(fresh[0]["fadeLevel"].get<double>(), 0.1) << "fading in";
            EXPECT_LT(fresh[0]["position"].get<double>(), 0.1) << "from the beginning";
            EXPECT_EQ(get("AudioController")["components"]["AudioController"]["bankgroundMusicFileId"],
                      fresh[0]["id"]);
        }
        stepSeconds(1.1); // past the fade-in
        const auto music = playing(sound(), "music");
        ASSERT_EQ(music.size(), 1u);
        const json state = sound();
        EXPECT_EQ(std::count_if(state["playing"].begin(), state["playing"].end(),
                                [](const json& a) { return a["type"] == "music"; }),
                  1)
            << "the old copy has faded out";
        before = music[0];
        EXPECT_EQ(music[0]["clip"], "menu_music");
        EXPECT_NEAR(music[0]["volume"].get<double>(), 0.6, 1e-6);
        EXPECT_NEAR(music[0]["fadeLevel"].get<double>(), 1.0, 1e-6);
        EXPECT_TRUE(music[0]["loop"].get<bool>());
        EXPECT_TRUE(music[0]["persist"].get<bool>());
        drive({{"cmd", "load"}, {"scene", "Menu"}});
    }
}

TEST_F(SoundTest, ASecondClickCutsTheFirst) {
    toMenu();
    menu("No");
    menu("No");
    const auto clicks = playing(sound(), "ui");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["clip"], "click");
    EXPECT_EQ(clicks[0]["id"], clickId());
}

TEST_F(SoundTest, SoundOffSilencesEverythingAcrossARestart) {
    toMenu();
    menu("SettingScreen");
    step(1);
    const std::string on = "Canvas/SettingScreen/Sound/On", off = "Canvas/SettingScreen/Sound/Off";
    EXPECT_FALSE(get(on)["interactable"].get<bool>()) << "the current state's button is greyed";
    EXPECT_TRUE(get(off)["interactable"].get<bool>());

    press(off);
    EXPECT_EQ(sound()["master"], 0.0);
    EXPECT_EQ(sound()["global"], 0.0);
    EXPECT_TRUE(get(on)["interactable"].get<bool>());
    EXPECT_FALSE(get(off)["interactable"].get<bool>());

    start(); // the game again, on the same saved state
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    EXPECT_EQ(sound()["master"], 0.0) << "silent from the splash on";
    stepSeconds(4.1);
    ASSERT_EQ(scene(), "Menu");
    EXPECT_EQ(playing(sound(), "music").size(), 1u) << "the music plays on, silently";
    const auto state = sound(); // a range-for over a member of a temporary would read freed memory
    for (const auto& a : state["playing"])
        EXPECT_EQ(a["output"], 0.0) << a.dump();

    // Resuming the music restores its own volume, not the master output.
    call("AudioController", "AudioController", "PauseAllMusic");
    EXPECT_EQ(sound()["music"], 0.0);
    call("AudioController", "AudioController", "ResumeAllMusic");
    EXPECT_EQ(sound()["music"], 1.0);
    EXPECT_EQ(sound()["master"], 0.0);

    menu("SettingScreen");
    step(1);
    EXPECT_FALSE(get(off)["interactable"].get<bool>());
    press(on);
    EXPECT_EQ(sound()["master"], 1.0);
    EXPECT_EQ(prefInt("SoundOnOffButton"), 1);
    for (const char* key : {"GlobalSoundsVolume", "GlobalUISoundsVolume", "GlobalMusicVolume"})
        EXPECT_FALSE(hasPref(key)) << key << " is never written";
}

// The handles keep the audios started at start-up; the click id follows the latest click.
TEST_F(SoundTest, HandlesKeepTheStartUpAudiosWhileIdsFollowTheLatest) {
    drive({{"cmd", "load"}, {"scene", "Splash"}});
    step(1);
    json c = get("AudioController")["components"]["AudioController"];
    const json startClick = c["uiButtonSoundFileAudio"], startMusic = c["bankgroundMusicFileAudio"];
    ASSERT_TRUE(startClick.is_number()) << c.dump();
    EXPECT_EQ(startClick, c["uiButtonSoundFileId"]);
    EXPECT_EQ(startMusic, c["bankgroundMusicFileId"]);

    toMenu();
    menu("No");
    c = get("AudioController")["components"]["AudioController"];
    EXPECT_EQ(c["uiButtonSoundFileAudio"], startClick);
    EXPECT_EQ(c["bankgroundMusicFileAudio"], startMusic);
    EXPECT_NE(c["uiButtonSoundFileId"], startClick);
}

// The volume control sets the master output alone and stores nothing.
TEST_F(SoundTest, ChangeVolSetsOnlyTheMasterOutput) {
    toMenu();
    for (double volume : {0.0, 0.25, 1.0}) {
        SCOPED_TRACE(volume);
        ASSERT_TRUE(call("AudioController", "AudioController", "ChangeVol", volume)["ok"]);
        EXPECT_NEAR(sound()["master"].get<double>(), volume, 1e-6);
        EXPECT_EQ(sound()["global"], 1.0);
    }
    EXPECT_FALSE(hasPref("GlobalVolume"));
}

TEST_F(SoundTest, ASecondControllerDestroysItsWholeObject) {
    toMenu();
    drive({{"cmd", "load"}, {"scene", "Splash"}}); // brings another controller
    step(2);
    const json found = drive({{"cmd", "find"}, {"component", "AudioController"}});
    EXPECT_EQ(found["paths"].size(), 1u) << found.dump();
}

// Away from the game (focus lost or in the background) the menu music pauses; it resumes on return,
// and with sound switched off it stays silent.
TEST_F(SoundTest, MenuMusicPausesWhileTheGameIsAway) {
    toMenu();
    const struct {
        json app;
        double music;
    } steps[] = {{{{"focus", false}}, 0},
                 {{{"paused", true}}, 0},
                 {{{"focus", true}}, 0}, // still in the background
                 {{{"paused", false}}, 1},
                 {{{"focus", false}, {"paused", true}}, 0},
                 {{{"focus", true}, {"paused", false}}, 1}};
    for (const auto& k : steps) {
        SCOPED_TRACE(k.app.dump());
        json r = k.app;
        r["cmd"] = "app";
        drive(r);
        EXPECT_EQ(sound()["music"], k.music);
    }
    menu("SettingScreen");
    press("Canvas/SettingScreen/Sound/Off");
    drive({{"cmd", "app"}, {"focus", false}});
    drive({{"cmd", "app"}, {"focus", true}});
    EXPECT_EQ(sound()["music"], 1.0);
    EXPECT_EQ(sound()["master"], 0.0) << "nothing heard with sound off";
}

// The greyed button is the state in force: the screen says so in words and lights a mark on it, in
// every row that greys its choice (sound, adverts, frame rate).
TEST_F(SoundTest, TheStateInForceIsSaidAndMarked) {
    toMenu();
    menu("SettingScreen");
    step(1);
    const std::string row = "Canvas/SettingScreen/";
    const struct {
        const char* press; // nothing: as the screen opens on a fresh install
        const char* words;
        const char* marked;
        const char* unmarked;
    } steps[] = {
        {nullptr, "SOUND: ON", "Sound/On", "Sound/Off"},
        {"Sound/Off", "SOUND: OFF", "Sound/Off", "Sound/On"},
        {"Sound/On", "SOUND: ON", "Sound/On", "Sound/Off"},
        {"Fps/Fps30", "SOUND: ON", "Fps/Fps30", "Fps/Fps60"},
    };
    for (const auto& k : steps) {
        SCOPED_TRACE(k.press ? k.press : "opened");
        if (k.press) press(row + k.press);
        step(1);
        EXPECT_EQ(text(row + "Sound/Caption"), k.words);
        EXPECT_FALSE(get(row + k.marked)["interactable"].get<bool>());
        EXPECT_TRUE(shown(row + k.marked + "/InForce"));
        EXPECT_FALSE(shown(row + k.unmarked + "/InForce"));
    }
}
