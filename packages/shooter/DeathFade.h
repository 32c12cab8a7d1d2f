#pragma once
// The end of the player, seen: once he dies the image this sits on (a full-screen dark veil on a
// canvas above the HUD and below the mission's panels) fades in over `fadeTime` after `delay`, so
// the fight and its HUD sink away while the view falls, all well within the two seconds before the
// mission's end panel opens.
#include "engine/core/Reflection.h"

namespace shooter {

class DeathFade : public engine::Component {
  public:
    float delay = 0.35f; // seconds from death to the fade
    float fadeTime = 1.2f; // seconds the fade takes
    float darkest = 0.82f; // the veil's opacity at the end

    float opacity() const { return opacity_; }
    // How far the fade has gone, 0 in play to 1 when fully dark: what else goes with the view (the
    // HUD, the touch controls) fades by it.
    float progress() const { return darkest > 0 ? opacity_ / darkest : (since_ >= 0 ? 1.0f : 0.0f); }

    static void reflect(engine::Reflect<DeathFade>& r) {
        r.field("delay", &DeathFade::delay)
            .range(0, 10, "s")
            .field("fadeTime", &DeathFade::fadeTime)
            .range(0, 10, "s")
            .field("darkest", &DeathFade::darkest)
            .range(0, 1, "fraction");
    }

  protected:
    void start() override;
    void update() override;

  private:
    float since_ = -1;
    float opacity_ = 0;
};

} // namespace shooter
