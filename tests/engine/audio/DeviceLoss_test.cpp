// The output device going away: the music goes on through a device opened again, or silently when
// none opens, with its state kept; the short sounds end; one log line says which.
#include "support/RuntimeFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/TestClips.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A stand-in device that counts what it is asked to start.
class CountingBackend : public AudioBackend {
  public:
    // The counter belongs to the test, because the device takes over the backend through a
    // unique_ptr and the test keeps no handle to ask.
    explicit CountingBackend(int* starts) : starts_(starts) {}
    double load(const std::string&) override { return 1; }
    // Counts first and then returns the count, so the first handle is 1.
    int start(const std::string&, bool) override { return ++*starts_; }
    void setVolume(int, float) override {}
    void stop(int) override {}
    bool sounding(int) const override { return true; }
    bool keepsTime() const override { return false; }

  private:
    int* starts_;
};

class DeviceLossTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        // The base class has to go first: it sets up the runtime whose current device is fetched
        // on the next line.
        RuntimeFixture::SetUp();
        device = AudioDevice::current();
        music = device->play(testclips::writeClip(assets, "music", 10), 0.6f, true);
        shot = device->play(testclips::writeClip(assets, "shot", 5), 1, false);
        // Half a second passes, so a position of 0 after the loss can be told from one that was
        // kept. Both clips are far longer, so neither has ended by itself.
        frames(30);
    }
    AudioDevice* device = nullptr;
    VoiceId music = 0, shot = 0;
    // Constructed with the fixture, before SetUp runs, so the single line the tests expect also
    // means that the set-up logged nothing.
    LogCapture log;
};

TEST_F(DeviceLossTest, TheMusicGoesOnThroughADeviceOpenedAgain) {
    int starts = 0;
    device->recoverFromLostDevice([&](std::string&) { return std::make_unique<CountingBackend>(&starts); });
    EXPECT_TRUE(device->isPlaying(music));
    EXPECT_FALSE(device->isPlaying(shot)) << "a short sound ends with the device";
    EXPECT_EQ(starts, 1) << "only the music starts again";
    EXPECT_FLOAT_EQ(device->gain(music), 0.6f);
    EXPECT_NEAR(device->position(music), 0, 1e-9) << "from its start";
    EXPECT_FALSE(device->silent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("reopened"), std::string::npos);
}

TEST_F(DeviceLossTest, WithoutADeviceTheGameGoesOnSilently) {
    // A null backend means that no device opened. The text put in `why` has to turn up in the log
    // line checked below.
    device->recoverFromLostDevice([](std::string& why) {
        why = "no such device";
        return std::unique_ptr<AudioBackend>();
    });
    EXPECT_TRUE(device->silent());
    EXPECT_TRUE(device->isPlaying(music)) << "its state is kept, as if heard";
    frames(60);
    // Sixty frames are one second. The position is 1.0 and not 1.5, so the music was counted from
    // its start again, without the half second played before the loss.
    EXPECT_NEAR(device->position(music), 1.0, 0.05);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("no such device"), std::string::npos);
    EXPECT_NE(device->play(testclips::writeClip(assets, "later", 1), 1, false), 0u) << "new sounds still start";
}

} // namespace
