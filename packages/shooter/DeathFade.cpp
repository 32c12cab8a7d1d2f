/*
 * Fades a dark image in once the player is dead, leaving it switched off until then. The clock
 * since_ stays at -1 in play, which progress() relies on to tell play from death.
 */
#include "packages/shooter/DeathFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>

namespace shooter {

using namespace engine;

void DeathFade::start() {
    if (auto* image = gameObject().getComponent<ui::Image>()) image->setEnabled(false);
}

void DeathFade::update() {
    const FpsPlayer* p = shooterSystem().player;
    if (!p || !p->isDead()) return;
    if (since_ < 0) since_ = 0;
    since_ += Time::deltaTime();
    const float t = std::clamp((since_ - delay) / std::max(0.01f, fadeTime), 0.0f, 1.0f);
    // Eases out: halfway through the fade, t = 0.5 gives 0.75 of darkest.
    opacity_ = darkest * t * (2 - t);
    if (auto* image = gameObject().getComponent<ui::Image>()) {
        if (!image->enabled()) image->setEnabled(true);
        image->color.a = opacity_;
    }
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::DeathFade, "DeathFade");
