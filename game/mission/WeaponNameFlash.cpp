/*
 * Polls the weapon in hand each frame and, on a change, shows its capitalised object name until a
 * timer runs out.
 */
#include "game/mission/WeaponNameFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cctype>

GSA_COMPONENT(WeaponNameFlash);

std::string WeaponNameFlash::shownName(const std::string& objectName) {
    std::string out = objectName;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void WeaponNameFlash::show(bool shown) {
    if (engine::GameObject* p = panel.get()) p->setActive(shown);
    else if (label) label->gameObject().setActive(shown);
}

void WeaponNameFlash::onEnable() {
    // Makes the next update record the current weapon silently, so re-enabling announces nothing.
    seen_ = false;
    left_ = 0;
    show(false);
}

void WeaponNameFlash::update() {
    if (!weapons || !label) return;
    shooter::Weapon* now = weapons->currentWeapon();
    if (!seen_ || now != inHand_.get()) {
        const bool switched = seen_;
        seen_ = true;
        inHand_ = now;
        // Switching to no weapon is recorded but shows nothing; a name already on display keeps
        // its remaining time.
        if (switched && now) {
            label->text = shownName(now->gameObject().name());
            show(true);
            // Another switch restarts the full time.
            left_ = showSeconds;
            return;
        }
    }
    if (left_ <= 0) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) show(false);
}
