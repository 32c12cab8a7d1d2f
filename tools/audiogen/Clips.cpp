#include "tools/audiogen/Clips.h"

#include <cmath>

namespace audiogen {

namespace {

double timeAt(size_t i) {
    return static_cast<double>(i) / kRate;
}

// Interface click: a short bright tick.
Buffer click() {
    Buffer b = silence(0.05);
    Noise n(7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        b[i] = (0.6f * sine(1800 * t) + 0.4f * n.next()) * decay(t, 0.006);
    }
    highPass(b, 600);
    normalise(b, 0.7f);
    return b;
}

// A gunshot: a noise crack through a low-pass, a low body thump and a tail.
Buffer gunshot(uint32_t seed, double length, double crackTau, double bodyHz, double tailTau, double cutoff) {
    Buffer b = silence(length);
    Noise n(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        const float crack = n.next() * decay(t, crackTau);
        const float body = sine(bodyHz * t * (1 - 0.5 * t / length)) * decay(t, crackTau * 3);
        const float tail = n.next() * 0.25f * decay(t, tailTau);
        b[i] = crack + 0.8f * body + tail;
    }
    lowPass(b, cutoff);
    normalise(b, 0.9f);
    return b;
}

Buffer gunshotShotgun() {
    return gunshot(11, 0.6, 0.03, 70, 0.18, 2500);
}
Buffer gunshotMp5() {
    return gunshot(12, 0.22, 0.008, 150, 0.05, 5000);
}
Buffer gunshotAk47() {
    return gunshot(13, 0.35, 0.015, 110, 0.09, 3500);
}
Buffer gunshotM4() {
    return gunshot(14, 0.3, 0.012, 130, 0.07, 4200);
}
Buffer gunshotSniper() {
    return gunshot(15, 1.0, 0.02, 60, 0.35, 3000);
}
Buffer enemyShot() {
    return gunshot(16, 0.3, 0.012, 120, 0.06, 2800);
}

// Explosion: a long rumble of low-passed noise with a sub-bass drop.
Buffer explosion() {
    Buffer b = silence(1.6);
    Noise n(21);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        const float rumble = n.next() * (decay(t, 0.35) * attack(t, 0.004));
        const float boom = sine(55 * t - 20 * t * t) * decay(t, 0.25);
        b[i] = rumble + boom;
    }
    lowPass(b, 900);
    lowPass(b, 1400);
    normalise(b, 0.95f);
    return b;
}

// Reload: two metallic clacks.
Buffer reload() {
    Buffer b = silence(0.5);
    Noise n(31);
    for (double at : {0.0, 0.28}) {
        Buffer clack = silence(0.08);
        for (size_t i = 0; i < clack.size(); ++i) {
            const double t = timeAt(i);
            clack[i] = (0.5f * n.next() + 0.5f * square(2300 * t)) * decay(t, 0.012);
        }
        highPass(clack, 900);
        mixInto(b, clack, frames(at));
    }
    normalise(b, 0.6f);
    return b;
}

// Dry fire.
Buffer emptyClick() {
    Buffer b = silence(0.06);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        b[i] = square(3100 * t) * decay(t, 0.004);
    }
    normalise(b, 0.5f);
    return b;
}

// A footstep: a dull thud with some grit; four variants so steps don't repeat exactly.
Buffer footstep(uint32_t seed, double pitch) {
    Buffer b = silence(0.18);
    Noise n(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        b[i] = (0.7f * n.next() + 0.6f * sine(pitch * t)) * decay(t, 0.03) * attack(t, 0.003);
    }
    lowPass(b, 700);
    normalise(b, 0.5f);
    return b;
}
Buffer footstep1() {
    return footstep(41, 90);
}
Buffer footstep2() {
    return footstep(42, 100);
}
Buffer footstep3() {
    return footstep(43, 85);
}
Buffer footstep4() {
    return footstep(44, 110);
}

// A voice-like grunt: a buzzing saw with a falling pitch through two formant-ish resonances.
Buffer grunt(uint32_t seed, double length, double startHz, double endHz, double tau) {
    Buffer b = silence(length);
    Noise n(seed);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        const double hz = startHz + (endHz - startHz) * (t / length);
        phase += hz / kRate;
        const float env = attack(t, 0.02) * decay(t, tau);
        b[i] = (saw(phase) + 0.15f * n.next()) * env;
    }
    Buffer low = b;
    lowPass(low, 700);
    Buffer mid = b;
    lowPass(mid, 1800);
    highPass(mid, 1000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = low[i] + 0.5f * mid[i];
    normalise(b, 0.8f);
    return b;
}
Buffer enemyAlert() {
    return grunt(51, 0.45, 180, 240, 0.2);
}
Buffer enemyHurt() {
    return grunt(52, 0.35, 220, 150, 0.12);
}
Buffer enemyDeath() {
    return grunt(53, 0.9, 200, 80, 0.35);
}

Buffer playerHurt() {
    return grunt(54, 0.3, 160, 120, 0.1);
}
Buffer playerDeath() {
    return grunt(55, 1.2, 170, 60, 0.45);
}

// Pickup: two quick rising tones.
Buffer pickup() {
    Buffer b = silence(0.25);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        const double hz = t < 0.1 ? 880 : 1320;
        b[i] = (0.7f * sine(hz * t) + 0.3f * triangle(hz * 2 * t)) * decay(std::fmod(t, 0.1), 0.05);
    }
    normalise(b, 0.6f);
    return b;
}

// Throw: a short swell of filtered noise.
Buffer whoosh() {
    Buffer b = silence(0.35);
    Noise n(61);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        const double swell = std::sin(3.14159265 * t / 0.35);
        b[i] = n.next() * static_cast<float>(swell * swell);
    }
    lowPass(b, 1200);
    highPass(b, 200);
    normalise(b, 0.5f);
    return b;
}

// Hit confirm: a dull, short tick the player hears when a round lands on a soldier.
Buffer hitConfirm() {
    Buffer b = silence(0.09);
    Noise n(71);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeAt(i);
        b[i] = (0.6f * sine(620 * t) + 0.4f * n.next()) * decay(t, 0.012) * attack(t, 0.001);
    }
    lowPass(b, 2600);
    normalise(b, 0.6f);
    return b;
}

// Head shot: a bright metallic ring over the hit tick, so it is told apart at once.
Buffer headShot() {
    Buffer b = silence(0.4);
    mixInto(b, hitConfirm(), 0);
    Buffer ring = silence(0.4);
    for (size_t i = 0; i < ring.size(); ++i) {
        const double t = timeAt(i);
        ring[i] = (0.6f * sine(2350 * t) + 0.3f * sine(3610 * t) + 0.2f * sine(5120 * t)) * decay(t, 0.09) *
                  attack(t, 0.002);
    }
    mixInto(b, ring, frames(0.01), 0.8f);
    normalise(b, 0.7f);
    return b;
}

// Weapon switch: cloth rustle, then the gun settling in the hands with a clack.
Buffer weaponSwitch() {
    Buffer b = silence(0.45);
    Noise n(72);
    Buffer rustle = silence(0.2);
    for (size_t i = 0; i < rustle.size(); ++i) {
        const double t = timeAt(i);
        const double swell = std::sin(3.14159265 * t / 0.2);
        rustle[i] = n.next() * static_cast<float>(swell);
    }
    lowPass(rustle, 1800);
    highPass(rustle, 300);
    mixInto(b, rustle, 0, 0.4f);
    Buffer clack = silence(0.08);
    for (size_t i = 0; i < clack.size(); ++i) {
        const double t = timeAt(i);
        clack[i] = (0.5f * n.next() + 0.5f * square(1700 * t)) * decay(t, 0.01);
    }
    highPass(clack, 700);
    mixInto(b, clack, frames(0.24));
    normalise(b, 0.55f);
    return b;
}

// A soldier who lost sight of the player: a lower, questioning call.
Buffer enemyLost() {
    return grunt(56, 0.5, 150, 210, 0.25);
}

// Heartbeat: the two thumps of one beat, low and muffled; looped while health is low.
Buffer heartbeat() {
    Buffer b = silence(0.85);
    for (double at : {0.0, 0.22}) {
        Buffer thump = silence(0.16);
        for (size_t i = 0; i < thump.size(); ++i) {
            const double t = timeAt(i);
            thump[i] = sine(52 * t - 40 * t * t) * decay(t, 0.04) * attack(t, 0.006);
        }
        lowPass(thump, 300);
        mixInto(b, thump, frames(at), at == 0 ? 1.0f : 0.7f);
    }
    normalise(b, 0.8f);
    return b;
}

// Menu music: an eight-second loop in A minor at 120 bpm: bass, arpeggio, pad and a soft kick.
// Every note ends inside the loop, so it repeats without a seam.
Buffer menuMusic() {
    constexpr double beat = 0.5;
    Buffer b = silence(16 * beat);
    const int roots[4] = {57, 53, 48, 55}; // A, F, C, G
    const int thirds[4] = {3, 4, 4, 4};
    for (int bar = 0; bar < 4; ++bar) {
        const int root = roots[bar];
        const int chord[3] = {root, root + thirds[bar], root + 7};
        const double barStart = bar * 4 * beat;
        // Pad.
        Buffer pad = silence(4 * beat);
        for (size_t i = 0; i < pad.size(); ++i) {
            const double t = timeAt(i);
            float s = 0;
            for (int note : chord)
                s += triangle(noteHz(note) * t);
            const double fade = std::min(1.0, std::min(t / 0.3, (4 * beat - t) / 0.3));
            pad[i] = s * static_cast<float>(fade) * 0.12f;
        }
        mixInto(b, pad, frames(barStart));
        // Bass on each beat.
        for (int k = 0; k < 4; ++k) {
            Buffer bass = silence(beat * 0.9);
            for (size_t i = 0; i < bass.size(); ++i) {
                const double t = timeAt(i);
                bass[i] = sine(noteHz(root - 24) * t) * decay(t, 0.25) * attack(t, 0.005) *
                          static_cast<float>(std::min(1.0, (beat * 0.9 - t) / 0.02));
            }
            mixInto(b, bass, frames(barStart + k * beat), 0.5f);
        }
        // Arpeggio in eighths.
        for (int k = 0; k < 8; ++k) {
            const int note = chord[k % 3] + 12 * (k / 3 % 2);
            Buffer arp = silence(beat * 0.45);
            for (size_t i = 0; i < arp.size(); ++i) {
                const double t = timeAt(i);
                arp[i] = 0.5f * (square(noteHz(note + 12) * t) * 0.3f + triangle(noteHz(note + 12) * t)) *
                         decay(t, 0.08) * static_cast<float>(std::min(1.0, (beat * 0.45 - t) / 0.01));
            }
            lowPass(arp, 3000);
            mixInto(b, arp, frames(barStart + k * beat / 2), 0.25f);
        }
        // Kick on beats 1 and 3.
        for (int k : {0, 2}) {
            Buffer kick = silence(0.25);
            for (size_t i = 0; i < kick.size(); ++i) {
                const double t = timeAt(i);
                kick[i] = sine(60 * t + 40 * (1 - std::exp(-t / 0.03)) * 0.03) * decay(t, 0.08);
            }
            mixInto(b, kick, frames(barStart + k * beat), 0.5f);
        }
    }
    normalise(b, 0.7f);
    return b;
}

} // namespace

const std::vector<ClipRecipe>& clipRecipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"click", click},
        {"menu_music", menuMusic},
        {"explosion", explosion},
        {"reload", reload},
        {"empty_click", emptyClick},
        {"gunshot_shotgun", gunshotShotgun},
        {"gunshot_mp5", gunshotMp5},
        {"gunshot_ak47", gunshotAk47},
        {"gunshot_m4", gunshotM4},
        {"gunshot_sniper", gunshotSniper},
        {"footstep_1", footstep1},
        {"footstep_2", footstep2},
        {"footstep_3", footstep3},
        {"footstep_4", footstep4},
        {"enemy_alert", enemyAlert},
        {"enemy_hurt", enemyHurt},
        {"enemy_death", enemyDeath},
        {"enemy_shot", enemyShot},
        {"player_hurt", playerHurt},
        {"player_death", playerDeath},
        {"pickup", pickup},
        {"throw", whoosh},
        {"hit_confirm", hitConfirm},
        {"head_shot", headShot},
        {"weapon_switch", weaponSwitch},
        {"enemy_lost", enemyLost},
        {"heartbeat", heartbeat},
    };
    return recipes;
}

} // namespace audiogen
