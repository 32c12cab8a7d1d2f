#pragma once
// Sounds that matter in a fight, shown for a player who plays without sound or cannot hear it: a
// grenade landing near, gunfire from outside the view, a soldier's steps behind, an explosion. Each
// cue is a word with an arrowhead on a ring round the crosshair, on the bearing of the sound, and
// fades out after a moment; while the game stands still they wait hidden. Cues show only while the
// setting stored under `settingKey` is on.
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace shooter {

class SoundCues : public engine::Component {
  public:
    // Each slot holds one cue: children "Arrow" (turned to point outwards), "Label" (its word) and
    // optionally "Plate" (a dark backing for the word).
    std::vector<engine::ObjectRef> slots;
    std::string settingKey = "SoundCues"; // an integer preference, non-zero: on
    float radius = 240;                   // reference pixels from the centre
    float portraitRadius = 200;           // on a screen held upright, clear of the touch controls
    float duration = 1.6f;                // seconds of game time a cue shows, fading over its last half
    float grenadeDuration = 2.5f;         // a grenade's cue holds while its fuse may still be burning
    float viewAngle = 45;                 // degrees either side of straight ahead that the player sees
    float gunfireDistance = 70;           // metres
    float explosionDistance = 35;
    float grenadeDistance = 12;
    float footstepDistance = 14;

    bool on() const;
    // The word a sound event gives `distance` metres away at `bearing` degrees from the view
    // (clockwise, 0 ahead), or "" when it gives none.
    std::string cueFor(const std::string& sound, float distance, float bearing) const;
    // A sound event where it happened, heard from the player's place.
    void hear(const std::string& sound, const engine::Vec3& at);

    // What slot `i` shows now ("" when nothing), where, and how strongly.
    std::string shownCue(size_t i) const;
    float shownBearing(size_t i) const;
    float shownOpacity(size_t i) const;

    static void reflect(engine::Reflect<SoundCues>& r) {
        r.field("slots", &SoundCues::slots)
            .field("settingKey", &SoundCues::settingKey)
            .field("radius", &SoundCues::radius)
            .range(0, 2000, "px")
            .field("portraitRadius", &SoundCues::portraitRadius)
            .range(0, 2000, "px")
            .field("duration", &SoundCues::duration)
            .range(0, 60, "s")
            .field("grenadeDuration", &SoundCues::grenadeDuration)
            .range(0, 60, "s")
            .field("viewAngle", &SoundCues::viewAngle)
            .range(0, 180, "deg")
            .field("gunfireDistance", &SoundCues::gunfireDistance)
            .range(0, 1000, "m")
            .field("explosionDistance", &SoundCues::explosionDistance)
            .range(0, 1000, "m")
            .field("grenadeDistance", &SoundCues::grenadeDistance)
            .range(0, 1000, "m")
            .field("footstepDistance", &SoundCues::footstepDistance)
            .range(0, 1000, "m");
    }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    struct Cue {
        std::string word;
        float bearing = 0;
        double shownAt = -1e9;
        float seconds = 0;
    };
    void place(size_t i);
    float opacityOf(const Cue& c) const;
    std::vector<Cue> cues_;
};

} // namespace shooter
