#pragma once
// Low health, felt: below `threshold` hit points the screen's edges darken (the image this sits on,
// stronger the nearer to death, pulsing with the beat) and a heartbeat loops. Both go once the
// player recovers or dies, and while the game stands still. A warning label (`warning`, "LOW HEALTH")
// shows with the edges and pulses with the same beat, so the state reads without its red and without
// sound.
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace shooter {

class LowHealthEffect : public engine::Component {
  public:
    float threshold = 35; // hit points below which the edges show
    engine::AudioClip heartbeat;
    float heartbeatVolume = 0.9f; // 0 to 1
    float beatSeconds = 0.85f; // the heartbeat clip's length: the pulse keeps time with it
    engine::ComponentRef<engine::ui::Text> warning; // optional

    bool beating() const { return voice_ >= 0; }
    float strength() const { return strength_; }

    static void reflect(engine::Reflect<LowHealthEffect>& r) {
        r.field("threshold", &LowHealthEffect::threshold)
            .range(0, 1000000, "hit points")
            .field("heartbeat", &LowHealthEffect::heartbeat)
            .field("heartbeatVolume", &LowHealthEffect::heartbeatVolume)
            .range(0, 1, "fraction")
            .field("beatSeconds", &LowHealthEffect::beatSeconds)
            .range(0, 10, "s")
            .field("warning", &LowHealthEffect::warning);
    }

  protected:
    void update() override;
    void onDisable() override;

  private:
    void stopBeat();
    int voice_ = -1;
    float strength_ = 0;
    double beatClock_ = 0;
};

} // namespace shooter
