/*
 * Exercises voices, volumes and clip lengths on the runtime's current audio device, which makes no
 * sound in a headless run. Most tests write a clip of known length, start a voice and tick the
 * runtime by sixtieths of a second, so ends and positions can be worked out exactly. The last test
 * leaves the runtime aside and drives the mixer backend directly.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/TestClips.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using engine::AudioDevice;

class AudioDeviceTest : public testing_support::RuntimeFixture {
  protected:
    AudioDevice& device() { return *AudioDevice::current(); }
    engine::AudioClip clip(const std::string& name, double seconds) {
        return testclips::writeClip(assets, name, seconds);
    }
};

TEST_F(AudioDeviceTest, HeadlessRunsOnTheSilentDevice) {
    EXPECT_TRUE(device().silent());
    EXPECT_FLOAT_EQ(device().masterVolume(), 1.0f);
}

TEST_F(AudioDeviceTest, ReadsClipLengths) {
    EXPECT_NEAR(device().clipLength(clip("half", 0.5)), 0.5, 1e-6);
    EXPECT_NEAR(device().clipLength(clip("two", 2.0)), 2.0, 1e-6);
}

TEST_F(AudioDeviceTest, MissingClipIsLoggedOnceAndPlaysNothing) {
    engine::LogCapture log;
    auto missing = engine::AudioClip::fromFile((assets.path() / "nope.wav").string());
    // Voice 0 means that nothing was started. The second attempt returns it too, but adds no
    // second warning.
    EXPECT_EQ(device().play(missing, 1, false), 0u);
    EXPECT_EQ(device().play(missing, 1, true), 0u);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Audio clip " + missing.file + " could not be loaded"),
              1u);
    EXPECT_EQ(device().play(engine::AudioClip{}, 1, false), 0u);
    EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(AudioDeviceTest, OneShotEndsAfterItsLengthInRealTimeEvenWhenPaused) {
    // Game time stands still at scale 0, so only a voice that counts real time can reach its end.
    // The 0.25 s length lies between the 14th tick and the 16th.
    engine::Time::setTimeScale(0);
    const auto voice = device().play(clip("short", 0.25), 1, false);
    ASSERT_NE(voice, 0u);
    for (int i = 0; i < 14; ++i)
        rt->tick(1.0 / 60); // 0.233 s
    EXPECT_TRUE(device().isPlaying(voice));
    for (int i = 0; i < 2; ++i)
        rt->tick(1.0 / 60); // 0.267 s
    EXPECT_FALSE(device().isPlaying(voice));
    EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(AudioDeviceTest, LoopKeepsPlayingAndItsPositionWraps) {
    const auto voice = device().play(clip("loop", 0.5), 1, true);
    for (int i = 0; i < 45; ++i)
        rt->tick(1.0 / 60); // 0.75 s
    EXPECT_TRUE(device().isPlaying(voice));
    // 0.75 s into a 0.5 s loop is one full round and 0.25 s of the next.
    EXPECT_NEAR(device().position(voice), 0.25, 1e-6);
    device().stop(voice);
    EXPECT_FALSE(device().isPlaying(voice));
}

TEST_F(AudioDeviceTest, MasterVolumeScalesPlayingVoices) {
    const auto a = device().play(clip("a", 1), 0.5f, true);
    const auto b = device().play(clip("b", 1), 1.0f, true);
    device().setMasterVolume(0.4f);
    // The output gain is the voice's own gain times the master volume: 0.5 * 0.4 = 0.2. Raising
    // the voice's own gain to 1 afterwards gives 0.4, so the master still applies.
    EXPECT_FLOAT_EQ(device().outputGain(a), 0.2f);
    EXPECT_FLOAT_EQ(device().outputGain(b), 0.4f);
    device().setGain(a, 1);
    EXPECT_FLOAT_EQ(device().outputGain(a), 0.4f);
}

TEST_F(AudioDeviceTest, VolumesAreClampedToZeroToOne) {
    const auto v = device().play(clip("c", 1), 1, true);
    // NaN is a case of its own because every ordered comparison with it is false, so a clamp built
    // from plain comparisons can let it through; here it has to become 0.
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f},
                 {1, 1},     {7, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        device().setMasterVolume(c.in);
        EXPECT_FLOAT_EQ(device().masterVolume(), c.out) << c.in;
        device().setGain(v, c.in);
        // gain() is the voice's own value without the master volume, so the master set just above
        // does not show in it.
        EXPECT_FLOAT_EQ(device().gain(v), c.out) << c.in;
    }
}

TEST_F(AudioDeviceTest, GeneratedGameClipsLoad) {
    // granite-audiogen writes these at build time; scene data refers to them by these names.
    for (const char* name : {"click",           "menu_music",  "explosion",    "reload",     "empty_click",
                             "gunshot_shotgun", "gunshot_mp5", "gunshot_ak47", "gunshot_m4", "gunshot_sniper",
                             "footstep_1",      "footstep_4",  "enemy_alert",  "enemy_hurt", "enemy_death",
                             "enemy_shot",      "player_hurt", "player_death", "pickup",     "throw",
                             "hit_confirm",     "head_shot",   "weapon_switch", "enemy_lost", "heartbeat"}) {
        auto clip =
            engine::AudioClip::fromFile(std::string(GSA_ASSETS_ROOT) + "/assets/audio/" + name + ".wav");
        EXPECT_GT(device().clipLength(clip), 0.0) << name;
    }
    auto music = engine::AudioClip::fromFile(std::string(GSA_ASSETS_ROOT) + "/assets/audio/menu_music.wav");
    EXPECT_NEAR(device().clipLength(music), 8.0, 1e-3);
}

// The mixer backend on SDL's dummy output: it plays, reports the voice and halts it.
TEST(MixerBackend, PlaysAndStopsOnTheDummyDriver) {
    testing_support::TempDir assets;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    // The variable has to be set before the backend is made for SDL to choose its dummy output,
    // and it is removed straight after so that later tests do not inherit it.
    auto backend = engine::makeMixerBackend(why);
    ::unsetenv("SDL_AUDIODRIVER");
    if (!backend) GTEST_SKIP() << "no dummy audio driver: " << why;
    const auto clip = testclips::writeClip(assets, "m", 2.0);
    EXPECT_NEAR(backend->load(clip.file), 2.0, 0.01);
    // A backend reports a file it cannot load as a negative length.
    EXPECT_LT(backend->load((assets.path() / "nope.wav").string()), 0);
    const int h = backend->start(clip.file, true);
    // Backend handles count from 0, unlike the device's voice ids, where 0 stands for no voice.
    ASSERT_GE(h, 0);
    EXPECT_TRUE(backend->keepsTime());
    EXPECT_TRUE(backend->sounding(h));
    backend->setVolume(h, 0.5f);
    backend->stop(h);
    EXPECT_FALSE(backend->sounding(h));
}

} // namespace
