/*
 * Builds a short burst of small meshes where a round strikes, then animates and removes it. The
 * spawn function creates a parent with the pieces, adds a light unless the surface is blood, and
 * attaches the component last. From then on update moves, scales and dims these children until the
 * lifetime ends. A piece's direction is kept only in its rotation, and its child index decides how
 * it scales, so both functions must agree on child order.
 */
#include "packages/shooter/HitSpark.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityTiers.h"
#include "packages/shooter/Enemy.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {

// Dust asks for two more, 7, before the quality setting scales the number.
constexpr int kPieces = 5;

// Directions spread round the surface normal, the same for the same spot (the game's random
// draws are left alone).
Vec3 spread(const Vec3& normal, const Vec3& at, int i) {
    // A normal of almost no length can't be normalized, so straight up stands in for it.
    const Vec3 n = glm::length(normal) > 1e-4f ? glm::normalize(normal) : Vec3(0, 1, 0);
    // The cross product with the y axis vanishes as the normal nears vertical, as on flat ground,
    // so the x axis is used there.
    const Vec3 side = std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(n, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(side, n);
    const float seed = at.x * 12.9898f + at.y * 78.233f + at.z * 37.719f;
    const float a = static_cast<float>(i) * 2.399963f + seed; // golden angle turns
    // The sideways share runs from 0.35 to 0.8, which tilts pieces roughly 19 to 39 degrees off
    // the normal.
    const float r = 0.35f + 0.45f * std::abs(std::sin(seed + static_cast<float>(i)));
    return glm::normalize(n + side * (std::cos(a) * r) + up * (std::sin(a) * r));
}

} // namespace

// The enemy test looks up through the parents and comes first, so a soldier's part tagged "Metal"
// still gives blood.
HitSurface HitSpark::surfaceOf(const GameObject& hit) {
    if (hit.getComponentInParent<Enemy>()) return HitSurface::Blood;
    if (hit.compareTag("Metal")) return HitSurface::Sparks;
    return HitSurface::Dust;
}

GameObject* HitSpark::spawn(const Vec3& at, const Vec3& normal, HitSurface surface) {
    GameObject* o = GameObject::create("Hit Spark");
    o->transform().setPosition(at + normal * 0.02f);
    // Fewer pieces at lower render quality.
    const int pieces = engine::RenderQuality::particles(surface == HitSurface::Dust ? kPieces + 2 : kPieces);
    for (int i = 0; i < pieces; ++i) {
        GameObject* p = GameObject::create("Piece", o);
        auto* look = p->addComponent<MeshRenderer>();
        switch (surface) {
        case HitSurface::Blood:
            p->transform().setLocalScale(Vec3(0.07f));
            look->mesh = Mesh::primitive(PrimitiveType::Sphere);
            look->material.color = Color{0.45f, 0.05f, 0.04f, 1};
            break;
        case HitSurface::Sparks:
            p->transform().setLocalScale(Vec3(0.02f, 0.02f, 0.07f)); // streaks along their flight
            look->mesh = Mesh::primitive(PrimitiveType::Box);
            look->material.color = Color{1, 0.85f, 0.45f, 1};
            look->material.unlit = true;
            break;
        case HitSurface::Dust:
            // Alternate puffs of dust and flying grit.
            p->transform().setLocalScale(Vec3(i % 2 ? 0.03f : 0.09f));
            look->mesh = Mesh::primitive(i % 2 ? PrimitiveType::Box : PrimitiveType::Sphere);
            look->material.color = i % 2 ? Color{0.36f, 0.32f, 0.27f, 1} : Color{0.62f, 0.57f, 0.49f, 0.7f};
            break;
        }
        // Each piece remembers its direction in its rotation: it flies along its own -z axis.
        const Vec3 d = spread(normal, at, i);
        // The up vector must not be parallel to the direction, hence the x axis for nearly
        // vertical flight.
        p->transform().setLocalRotation(
            glm::quatLookAt(d, std::abs(d.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    }
    if (surface != HitSurface::Blood) {
        // Metal glows with its sparks; elsewhere the impact only flashes.
        auto* glow = GameObject::create("Glow", o)->addComponent<Light>();
        glow->lightType = LightType::Point;
        glow->color = Color{1, 0.8f, 0.45f, 1};
        glow->intensity = surface == HitSurface::Sparks ? 1.2f : 0.5f;
        glow->range = surface == HitSurface::Sparks ? 2.5f : 1.5f;
    }
    // Sparks keep the default lifetime and speed; the other two surfaces override them below.
    auto* h = o->addComponent<HitSpark>();
    h->surface_ = surface;
    if (surface == HitSurface::Dust) {
        h->lifetime = 0.3f;
        h->speed = 2.2f;
    } else if (surface == HitSurface::Blood) {
        h->lifetime = 0.25f;
        h->speed = 1.6f;
    }
    return o;
}

void HitSpark::update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    // The floor of 0.01 s keeps a zero lifetime from dividing by zero.
    const float t = std::clamp(age_ / std::max(0.01f, lifetime), 0.0f, 1.0f);
    const bool puffs = surface_ != HitSurface::Sparks;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        GameObject* c = gameObject().child(i);
        // The light is a child too, but was added after the pieces, so their indices match those
        // in spawn.
        if (c->name() != "Piece") continue;
        Transform& tr = c->transform();
        const float slow = puffs ? 1 - t : 1; // dust and blood hang in the air
        // The fall speeds up with age: at 0.1 s a spark sinks at 0.4 units per second, a puff at
        // 0.12.
        tr.setLocalPosition(tr.localPosition() + tr.localRotation() * Vec3(0, 0, -1) * (speed * slow * dt) +
                            Vec3(0, -4.0f * age_ * dt * (puffs ? 0.3f : 1.0f), 0));
        // Sparks burn out; puffs billow out then thin.
        const float grow = puffs && (i % 2 == 0 || surface_ == HitSurface::Blood) ? 1 + 2.5f * dt : 1 - 3 * dt;
        // The factor compounds each frame: at 0.02 s a puff grows by 1.05 while grit and sparks
        // shrink by 0.94. The clamp stops a frame longer than a third of a second from turning the
        // scale negative.
        tr.setLocalScale(tr.localScale() * std::max(0.0f, grow));
    }
    // Recomputed from the starting intensities set in spawn, so change both together; the light is
    // out at half the lifetime.
    if (auto* glow = gameObject().getComponentInChildren<Light>())
        glow->intensity = (surface_ == HitSurface::Sparks ? 1.2f : 0.5f) * std::max(0.0f, 1 - 2 * t);
    if (t >= 1) destroy(&gameObject());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::HitSpark, "HitSpark");
