/*
 * Checks how SoundManager mixes, fades, replaces and stops audio, comparing its own view of each
 * sound with the gain and voices of the audio device beneath it. Playing a clip returns an id,
 * getAudio() turns the id into a handle, and the handle's voice leads to the device. Time moves
 * only when a test runs ticks, so checks made straight after a call show its immediate effect. A
 * handle taken earlier can still be asked about its state after the manager has dropped the id.
 */
#include "packages/sound/SoundManager.h"

#include "engine/audio/TestClips.h"
#include "engine/automation/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

using sound::AudioType;
using sound::SoundManager;

class SoundManagerTest : public testing_support::RuntimeFixture {
  protected:
    // The base set-up comes first because the runtime and the assets folder used below belong to
    // it. The clip lengths matter: music lasts 10 s and outlives the fades, while the click (0.1
    // s) and the shot (0.3 s) are short enough to end by themselves.
    void SetUp() override {
        RuntimeFixture::SetUp();
        scene("First", R"({"objects": []})");
        scene("Second", R"({"objects": []})");
        ASSERT_TRUE(rt->sceneManager().load("First"));
        sm = &SoundManager::instance();
        device = engine::AudioDevice::current();
        musicA = testclips::writeClip(assets, "music_a", 10);
        musicB = testclips::writeClip(assets, "music_b", 10);
        click = testclips::writeClip(assets, "click", 0.1);
        shot = testclips::writeClip(assets, "shot", 0.3);
    }
    // Runs `seconds` of real time in 60 Hz frames.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so run(0.25) makes 15 ticks and run(1.0 /
        // 60) makes one.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            rt->tick(1.0 / 60);
    }

    SoundManager* sm = nullptr;
    engine::AudioDevice* device = nullptr;
    engine::AudioClip musicA, musicB, click, shot;
};

TEST_F(SoundManagerTest, EachAudioPlaysAtOwnTimesKindTimesOverallUnderTheMaster) {
    struct Case {
        AudioType type;
        float own, kind, overall, master;
    } cases[] = {
        {AudioType::Music, 0.6f, 1, 1, 1},        {AudioType::Music, 0.6f, 0.5f, 0.5f, 1},
        {AudioType::Sound, 1, 0.25f, 0.8f, 0.5f}, {AudioType::UISound, 0.5f, 0.5f, 1, 0.5f},
        {AudioType::UISound, 1, 1, 0, 1},         {AudioType::Music, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left playing. Kinds that are not under test go back to 1,
        // so a volume applied to the wrong kind shows up as a wrong product.
        sm->stopAll();
        sm->setGlobalMusicVolume(c.type == AudioType::Music ? c.kind : 1);
        sm->setGlobalSoundsVolume(c.type == AudioType::Sound ? c.kind : 1);
        sm->setGlobalUISoundsVolume(c.type == AudioType::UISound ? c.kind : 1);
        sm->setGlobalVolume(c.overall);
        device->setMasterVolume(c.master);
        int id = c.type == AudioType::Music   ? sm->playMusic(musicA, c.own)
                 : c.type == AudioType::Sound ? sm->playSound(shot, c.own)
                                              : sm->playUISound(click, c.own);
        auto audio = sm->getAudio(id);
        ASSERT_TRUE(audio);
        const float expected = c.own * c.kind * c.overall;
        EXPECT_FLOAT_EQ(audio->effectiveVolume(), expected) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(device->outputGain(audio->voice()), expected * c.master) << static_cast<int>(c.type);
    }
}

TEST_F(SoundManagerTest, KindVolumeChangeReachesAudioAlreadyPlaying) {
    auto music = sm->getAudio(sm->playMusic(musicA, 0.6f, true, true));
    auto ui = sm->getAudio(sm->playUISound(click));
    auto fx = sm->getAudio(sm->playSound(shot, 0.5f));
    // Halving the music kind takes 0.6 to 0.3 at the device without a tick in between. The later
    // sounds volume works the same way: 0.5 * 0.2 = 0.1.
    sm->setGlobalMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.3f);
    EXPECT_FLOAT_EQ(device->gain(music->voice()), 0.3f);
    EXPECT_FLOAT_EQ(ui->effectiveVolume(), 1.0f); // other kinds keep theirs
    EXPECT_FLOAT_EQ(fx->effectiveVolume(), 0.5f);
    sm->setGlobalSoundsVolume(0.2f);
    EXPECT_FLOAT_EQ(device->gain(fx->voice()), 0.1f);
    // An overall volume of 0 silences the voices without ending them, which is why the music
    // returns to 0.3 once the volume is back at 1.
    sm->setGlobalVolume(0);
    EXPECT_FLOAT_EQ(device->gain(music->voice()), 0);
    EXPECT_FLOAT_EQ(device->gain(ui->voice()), 0);
    sm->setGlobalVolume(1);
    EXPECT_FLOAT_EQ(device->gain(music->voice()), 0.3f); // kept playing while silent
}

TEST_F(SoundManagerTest, UISoundDefaultsToFullVolumeAndEndsOnItsOwn) {
    const int id = sm->playUISound(click);
    auto audio = sm->getAudio(id);
    ASSERT_TRUE(audio);
    EXPECT_FLOAT_EQ(audio->volume(), 1.0f);
    EXPECT_EQ(audio->type(), AudioType::UISound);
    // Twice the click's length. After that the manager no longer finds the id, though the handle
    // held here keeps the audio object reachable.
    run(0.2);
    EXPECT_EQ(sm->getAudio(id), nullptr);
    EXPECT_FALSE(audio->isPlaying()); // a kept handle stays valid and says it has ended
}

TEST_F(SoundManagerTest, IdsAreDistinctAndLookUpTheirOwnAudio) {
    // The same clip is played twice at different volumes, so each volume shows which of the two
    // the lookup returned.
    const int a = sm->playUISound(click, 0.1f);
    const int b = sm->playUISound(click, 0.2f);
    const int m = sm->playMusic(musicA);
    EXPECT_NE(a, b);
    EXPECT_NE(a, m);
    EXPECT_FLOAT_EQ(sm->getAudio(a)->volume(), 0.1f);
    EXPECT_FLOAT_EQ(sm->getAudio(b)->volume(), 0.2f);
    EXPECT_EQ(sm->getAudio(m)->type(), AudioType::Music);
    // An id that was not handed out gives null, not some other audio.
    EXPECT_EQ(sm->getAudio(12345), nullptr);
}

TEST_F(SoundManagerTest, MusicFadesInOverItsFadeInSeconds) {
    // After the clip and its volume, the fourth argument keeps the music across scene loads, the
    // fifth is its fade-in, the sixth its own fade-out, and the seventh the fade-out imposed on
    // music already playing. Times are in seconds.
    auto music = sm->getAudio(sm->playMusic(musicA, 0.8f, true, true, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(music->fadeLevel(), 0);
    EXPECT_FLOAT_EQ(device->gain(music->voice()), 0);
    run(0.5);
    EXPECT_NEAR(music->fadeLevel(), 0.5f, 0.02f);
    // The fade level multiplies the volume: 0.8 * 0.5 = 0.4. After 1.1 s in total the level has
    // stopped at 1.
    EXPECT_NEAR(device->gain(music->voice()), 0.4f, 0.02f);
    run(0.6);
    EXPECT_FLOAT_EQ(music->fadeLevel(), 1);
    EXPECT_FLOAT_EQ(device->gain(music->voice()), 0.8f);
}

TEST_F(SoundManagerTest, SecondMusicFadesTheFirstOutAndLeavesOnePlaying) {
    const int first = sm->playMusic(musicA, 1, true, true, 0, 1, 1);
    auto firstAudio = sm->getAudio(first);
    // The last argument, 0.5 s, overrides the first music's own fade-out of 1 s. After 0.25 s the
    // first is therefore at half level; by its own fade-out it would still be at 0.75.
    const int second = sm->playMusic(musicB, 0.6f, true, true, 1, 1, 0.5f);
    EXPECT_TRUE(firstAudio->isStopping());
    EXPECT_EQ(sm->playing(AudioType::Music).size(), 2u); // cross-fading
    run(0.25);
    EXPECT_NEAR(firstAudio->fadeLevel(), 0.5f, 0.04f);
    run(0.35);
    auto music = sm->playing(AudioType::Music);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]->id(), second);
    EXPECT_EQ(sm->getAudio(first), nullptr);
    EXPECT_FALSE(device->isPlaying(firstAudio->voice()));
    // The device is asked as well, because a voice left running there would not show in the
    // manager's list.
    EXPECT_EQ(device->playingCount(), 1);
}

TEST_F(SoundManagerTest, MusicWithoutFadeOutIsReplacedAtOnce) {
    const int a = sm->playMusic(musicA, 1, true, true, 0, 0);
    // No tick is run in this test: with a fade-out of 0 the earlier music is gone by the time
    // playMusic() returns.
    const int b = sm->playMusic(musicB, 1, true, true, 0, 0, 0);
    const int c = sm->playMusic(musicA, 1, true, true, 0, 0, -1); // b's own fade-out is 0 too
    EXPECT_EQ(sm->getAudio(a), nullptr);
    EXPECT_EQ(sm->getAudio(b), nullptr);
    ASSERT_EQ(sm->playing(AudioType::Music).size(), 1u);
    EXPECT_EQ(sm->playing(AudioType::Music)[0]->id(), c);
    EXPECT_EQ(device->playingCount(), 1);
}

TEST_F(SoundManagerTest, NegativeCurrentMusicFadeOutUsesEachMusicsOwn) {
    auto first = sm->getAudio(sm->playMusic(musicA, 1, true, true, 0, 0.25f));
    // A negative last argument leaves the first music its own 0.25 s, so it plays at 0.2 s and has
    // ended at 0.3 s. The 2 belongs to the new music and must not be applied to the old.
    sm->playMusic(musicB, 1, true, true, 0, 2, -1);
    run(0.2);
    EXPECT_TRUE(first->isPlaying());
    run(0.1);
    EXPECT_FALSE(first->isPlaying());
}

TEST_F(SoundManagerTest, RestartingTheSameMusicStartsItAnewAndLeavesOneCopy) {
    // The menu's entry: stop all music with its fade-out, then the same clip again with a fade-in.
    auto first = sm->getAudio(sm->playMusic(musicA, 0.6f, true, true, 1, 1, 1));
    // Long enough to finish the fade-in and move well into the clip, so that the later checks for
    // level 0 and position 0 tell a new start from a continued one.
    run(2.5);
    sm->stopAllMusic();
    const int again = sm->playMusic(musicA, 0.6f, true, true, 1, 1, 1);
    EXPECT_NE(again, first->id()) << "a new audio, not the old one revived";
    auto music = sm->getAudio(again);
    EXPECT_TRUE(first->isStopping());
    EXPECT_FALSE(music->isStopping());
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    EXPECT_FLOAT_EQ(music->fadeLevel(), 0.0f) << "it fades in";
    EXPECT_NEAR(device->position(music->voice()), 0.0, 1e-6) << "from the clip's beginning";
    run(0.5);
    EXPECT_NEAR(music->fadeLevel(), 0.5f, 0.04f);
    EXPECT_NEAR(first->fadeLevel(), 0.5f, 0.04f) << "while the old copy fades out";
    // This makes 1.5 s since the stop, beyond both one-second fades, so one copy remains and it is
    // at full level.
    run(1.0);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(sm->playing(AudioType::Music).size(), 1u);
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.6f);
    EXPECT_EQ(device->playingCount(), 1);

    // Twice in one frame: the copy started first ends at once, being silent still.
    sm->stopAllMusic();
    const int third = sm->playMusic(musicA, 0.6f, true, true, 1, 1, 1);
    sm->stopAllMusic();
    sm->playMusic(musicA, 0.6f, true, true, 1, 1, 1);
    // The third copy was stopped at fade level 0, so it has nothing to fade out and a single tick
    // removes it instead of a full second.
    run(1.0 / 60);
    EXPECT_EQ(sm->getAudio(third), nullptr);
}

TEST_F(SoundManagerTest, StopAllMusicUsesEachOnesFadeOut) {
    auto music = sm->getAudio(sm->playMusic(musicA, 1, true, true, 0, 1));
    // No duration is passed here; the music's own fade-out of 1 s applies. It is at half gain
    // after 0.5 s and gone after 1.05 s.
    sm->stopAllMusic();
    run(0.5);
    EXPECT_TRUE(music->isStopping());
    EXPECT_NEAR(device->gain(music->voice()), 0.5f, 0.04f);
    run(0.55);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(sm->playing(AudioType::Music).empty());
}

TEST_F(SoundManagerTest, StopAllUISoundsLeavesOtherKindsPlaying) {
    auto a = sm->getAudio(sm->playUISound(click));
    auto b = sm->getAudio(sm->playUISound(click, 0.3f));
    auto music = sm->getAudio(sm->playMusic(musicA));
    auto fx = sm->getAudio(sm->playSound(shot));
    // UI sounds end within the call, both in the manager and at the device, with no tick needed.
    sm->stopAllUISounds();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FALSE(device->isPlaying(a->voice()));
    EXPECT_TRUE(sm->playing(AudioType::UISound).empty());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(SoundManagerTest, PersistentMusicOutlivesTheSceneAndTheRestStops) {
    auto kept = sm->getAudio(sm->playMusic(musicA, 1, true, true));
    auto dropped = sm->getAudio(sm->playMusic(musicB, 1, true, false, 0, 0, 5)); // musicA fades for 5 s
    auto fx = sm->getAudio(sm->playSound(shot, 1, true));
    auto ui = sm->getAudio(sm->playUISound(click));
    // The test runs no tick before the checks, so what has stopped was stopped by the load and did
    // not simply run out. The music being faded out survives because it is persistent; the UI
    // sound survives too.
    ASSERT_TRUE(rt->sceneManager().load("Second"));
    EXPECT_TRUE(kept->isPlaying());
    EXPECT_FALSE(dropped->isPlaying());
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(ui->isPlaying());
}

TEST_F(SoundManagerTest, FadesRunWhileTheGameIsPaused) {
    // Game time stands still while run() goes on delivering real time, so the level can reach 1
    // only if fades follow real time.
    engine::Time::setTimeScale(0);
    auto music = sm->getAudio(sm->playMusic(musicA, 1, true, true, 0.5f, 0.5f));
    run(0.6);
    EXPECT_FLOAT_EQ(music->fadeLevel(), 1);
}

TEST_F(SoundManagerTest, UnplayableClipGivesNoAudio) {
    // Capturing starts before the clip is tried, so that the warning is caught.
    engine::LogCapture log;
    auto missing = engine::AudioClip::fromFile((assets.path() / "missing.wav").string());
    // A clip that cannot be loaded yields -1 in place of an id, and looking up -1 gives null.
    EXPECT_EQ(sm->playMusic(missing), -1);
    EXPECT_EQ(sm->playUISound(missing), -1);
    EXPECT_EQ(sm->getAudio(-1), nullptr);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "Audio clip " + missing.file + " could not be loaded"));
    EXPECT_TRUE(sm->playing(AudioType::Music).empty());
}

TEST_F(SoundManagerTest, DriverReportsVolumesAndPlayingAudio) {
    device->setMasterVolume(0.5f);
    sm->setGlobalMusicVolume(0.8f);
    sm->playMusic(musicA, 0.6f, true, true);
    engine::Driver driver(*rt);
    auto state = nlohmann::json::parse(driver.handleLine(R"({"cmd":"sound.state"})"));
    ASSERT_TRUE(state["ok"]);
    EXPECT_EQ(state["silentDevice"], true);
    EXPECT_FLOAT_EQ(state["master"].get<float>(), 0.5f);
    ASSERT_EQ(state["playing"].size(), 1u);
    const auto& music = state["playing"][0];
    EXPECT_EQ(music["type"], "music");
    EXPECT_EQ(music["clip"], "music_a");
    // 0.6 * 0.8 = 0.48 before the master, and 0.48 * 0.5 = 0.24 after it.
    EXPECT_FLOAT_EQ(music["effective"].get<float>(), 0.48f);
    EXPECT_FLOAT_EQ(music["output"].get<float>(), 0.24f);
}

} // namespace
