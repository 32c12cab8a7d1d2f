#include "packages/shooter/SoundCues.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/shooter/DamageIndicator.h"
#include "packages/shooter/FpsPlayer.h"
#include "packages/shooter/ShooterSystem.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
// A cue of the same word from within this many degrees refreshes the one shown.
constexpr float kSameDirection = 35;
// The dark plate behind a cue's word, at full strength: the word reads over a bright sky too.
constexpr float kPlateOpacity = 0.55f;

float angleBetween(float a, float b) {
    return std::abs(std::remainder(a - b, 360.0f));
}
} // namespace

bool SoundCues::on() const {
    return !settingKey.empty() && Prefs::GetInt(settingKey, 0) != 0;
}

std::string SoundCues::cueFor(const std::string& sound, float distance, float bearing) const {
    const bool outOfView = std::abs(bearing) > viewAngle;
    if (sound == "GrenadeLanded") return distance <= grenadeDistance ? "GRENADE" : "";
    if (sound == "Explosion") return distance <= explosionDistance ? "EXPLOSION" : "";
    if (sound == "EnemyFire") return outOfView && distance <= gunfireDistance ? "GUNFIRE" : "";
    // Steps ahead are a soldier in sight; the ones behind are the ones a player needs told.
    if (sound == "EnemyFootstep") return std::abs(bearing) > 90 && distance <= footstepDistance ? "FOOTSTEPS" : "";
    return "";
}

void SoundCues::hear(const std::string& sound, const Vec3& at) {
    const FpsPlayer* p = shooterSystem().player;
    if (!p || p->isDead() || !on()) return;
    const Vec3 from = p->transform().position();
    const Vec3 flat(at.x - from.x, 0, at.z - from.z);
    const float bearing = damageBearing(from, p->yaw(), at);
    const std::string word = cueFor(sound, glm::length(flat), bearing);
    if (word.empty() || cues_.empty()) return;
    // The same cue from about the same side moves to the new bearing; otherwise the slot that
    // stands free, or else the one shown longest.
    size_t slot = cues_.size();
    for (size_t i = 0; i < cues_.size() && slot == cues_.size(); ++i)
        if (cues_[i].word == word && opacityOf(cues_[i]) > 0 && angleBetween(cues_[i].bearing, bearing) < kSameDirection)
            slot = i;
    if (slot == cues_.size()) {
        slot = 0;
        for (size_t i = 0; i < cues_.size(); ++i) {
            if (opacityOf(cues_[i]) <= 0) {
                slot = i;
                break;
            }
            if (cues_[i].shownAt < cues_[slot].shownAt) slot = i;
        }
    }
    cues_[slot] = {word, bearing, Time::time(), word == "GRENADE" ? grenadeDuration : duration};
    place(slot);
}

float SoundCues::opacityOf(const Cue& c) const {
    const float age = static_cast<float>(Time::time() - c.shownAt);
    if (c.word.empty() || age >= c.seconds) return 0;
    return std::clamp(2 * (1 - age / c.seconds), 0.0f, 1.0f);
}

std::string SoundCues::shownCue(size_t i) const {
    return i < cues_.size() && opacityOf(cues_[i]) > 0 ? cues_[i].word : "";
}
float SoundCues::shownBearing(size_t i) const {
    return i < cues_.size() ? cues_[i].bearing : 0;
}
float SoundCues::shownOpacity(size_t i) const {
    return i < cues_.size() ? opacityOf(cues_[i]) : 0;
}

void SoundCues::place(size_t i) {
    GameObject* o = slots[i].get();
    if (!o) return;
    const Cue& c = cues_[i];
    const float a = opacityOf(c);
    if (o->activeSelf() != (a > 0)) o->setActive(a > 0);
    if (a <= 0) return;
    const float b = glm::radians(c.bearing);
    const float r = Screen::height() > Screen::width() ? portraitRadius : radius;
    ui::RectTransform::of(*o).anchoredPosition = {r * std::sin(b), r * std::cos(b)};
    if (GameObject* arrow = o->findChild("Arrow")) {
        // Interface rotations turn anticlockwise; the bearing runs clockwise.
        arrow->transform().setLocalRotation(glm::angleAxis(-b, Vec3(0, 0, 1)));
        if (auto* g = arrow->getComponent<ui::Graphic>()) g->color.a = a;
    }
    if (GameObject* plate = o->findChild("Plate"))
        if (auto* g = plate->getComponent<ui::Graphic>()) g->color.a = kPlateOpacity * a;
    if (GameObject* label = o->findChild("Label")) {
        if (auto* t = label->getComponent<ui::Text>()) {
            if (t->text != c.word) t->text = c.word;
            t->color.a = a;
        }
    }
}

void SoundCues::awake() {
    cues_.assign(slots.size(), Cue{});
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) slots[i]->setActive(false);
}

void SoundCues::onEnable() {
    shooterSystem().soundCues = this;
}

void SoundCues::onDisable() {
    if (shooterSystem().soundCues == this) shooterSystem().soundCues = nullptr;
}

void SoundCues::update() {
    // While the game stands still (paused, an end panel) the cues wait hidden.
    const bool still = Time::timeScale() <= 0;
    for (size_t i = 0; i < cues_.size(); ++i) {
        if (cues_[i].word.empty()) continue;
        if (still) {
            if (slots[i] && slots[i]->activeSelf()) slots[i]->setActive(false);
            continue;
        }
        place(i);
        if (opacityOf(cues_[i]) <= 0) cues_[i].word.clear();
    }
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::SoundCues, "SoundCues");
