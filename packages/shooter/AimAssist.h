#pragma once
// Aim assist for a thumb on a touch screen: over an enemy the look slows down, so a swipe that
// reaches a soldier stays on him, and while the player turns or walks the crosshair is drawn gently
// toward the nearest body part (head, chest, legs) under or near it. Only body parts the eye sees
// count: nothing pulls through a wall. A mouse and a controller aim unassisted.
#include "engine/core/Math.h"

#include <vector>

namespace shooter {

class FpsPlayer;

struct AimAssist {
    bool enabled = true;
    float slowdown = 0.55f;   // share of the look rate kept while the crosshair is on a body part
    float pullRate = 3.0f;    // per second: share of the angle to the part closed while moving
    float maxPull = 8.0f;     // degrees per second at most
    float reachDegrees = 3.5f; // how far beyond a part's edge the crosshair still feels it

    // A body part as the eye sees it: its direction off the aim line (degrees of yaw right and
    // pitch up) and its angular radius.
    struct Part {
        engine::Vec2 offset;
        float radiusDegrees;
    };

    // The look to play this frame for `look` (degrees) with the parts in sight; `moving` says the
    // player turns or walks, without which nothing pulls (the assist never aims by itself).
    engine::Vec2 assisted(engine::Vec2 look, const std::vector<Part>& parts, bool moving, float dt) const;

    // The parts of the living enemies in the eye's sight within `range`, as seen from the player.
    static std::vector<Part> partsInSight(const FpsPlayer& player, float range);
};

// The yaw and pitch (degrees) that aim from `eye` at `point`, in the player's convention.
engine::Vec2 yawPitchTo(const engine::Vec3& eye, const engine::Vec3& point);

} // namespace shooter
