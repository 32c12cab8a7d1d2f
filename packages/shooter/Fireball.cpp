/*
 * Builds an explosion from primitive meshes and one point light, then animates it to its end.
 * spawn puts the object tree together and adds the component last; start finds the debris and
 * smoke by child name and gives each piece its velocity, spin and size; update drives everything
 * from one age counter and finally destroys the whole object. The child names tie the two halves
 * together, so a piece renamed in spawn would be left unanimated.
 */
#include "packages/shooter/Fireball.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityTiers.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {
constexpr int kDebris = 8;
constexpr int kSmoke = 6;

// Spread for the pieces, the same for the same spot (the game's random draws are left alone).
float hash(const Vec3& at, int i) {
    // Subtracting the floor leaves a value from 0 up to 1, for negative products too: -2.3 gives
    // 0.7. Height is not mixed in, so blasts straight above one another scatter alike.
    const float v = std::sin(at.x * 12.9898f + at.z * 78.233f + static_cast<float>(i) * 37.719f) * 43758.5453f;
    return v - std::floor(v);
}

MeshRenderer* piece(GameObject* parent, const char* name, PrimitiveType mesh, const Color& colour) {
    GameObject* o = GameObject::create(name, parent);
    auto* look = o->addComponent<MeshRenderer>();
    look->mesh = Mesh::primitive(mesh);
    look->material.color = colour;
    return look;
}
} // namespace

GameObject* Fireball::spawn(const Vec3& at, float radius) {
    GameObject* o = GameObject::create("Fireball");
    o->transform().setPosition(at);
    MeshRenderer* ball = piece(o, "Ball", PrimitiveType::Sphere, Color{1, 0.62f, 0.16f, 1});
    ball->material.unlit = true;
    ball->transform().setLocalScale(Vec3(0.01f));
    auto* flash = GameObject::create("Flash", o)->addComponent<Light>();
    flash->lightType = LightType::Point;
    flash->color = Color{1, 0.7f, 0.35f, 1};
    flash->intensity = 4;
    // A blast of radius 5 lights 20 metres around it; radius 1 still gets the minimum of 6.
    flash->range = std::max(6.0f, radius * 4);
    // Fewer pieces at lower render quality.
    const int debris = engine::RenderQuality::particles(kDebris), smoke = engine::RenderQuality::particles(kSmoke);
    for (int i = 0; i < debris; ++i)
        piece(o, "Debris", PrimitiveType::Box, i % 3 ? Color{0.2f, 0.18f, 0.16f, 1} : Color{0.4f, 0.34f, 0.26f, 1});
    for (int i = 0; i < smoke; ++i)
        piece(o, "Smoke", PrimitiveType::Sphere, Color{0.3f, 0.29f, 0.28f, 0.6f});
    // start sizes the smoke from radius and walks the children, so both must be in place before it
    // runs.
    o->addComponent<Fireball>()->radius = radius;
    return o;
}

void Fireball::start() {
    const Vec3 at = transform().position();
    // No ray is cast for the floor: debris lands half a metre below the blast's centre, whatever
    // is really there.
    groundY_ = at.y - 0.5f;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        GameObject* c = gameObject().child(i);
        // The offsets 50 and 100 give each child three separate draws: a heading, and two
        // fractions for speed and size.
        const float a = hash(at, i) * 6.2831853f, u = hash(at, i + 50), v = hash(at, i + 100);
        if (c->name() == "Debris") {
            Bit b{c, Vec3(std::cos(a) * (2 + 4 * u), 4 + 5 * v, std::sin(a) * (2 + 4 * u)),
                  Vec3(u * 9, v * 7, 3), 0.06f + 0.1f * u};
            c->transform().setLocalScale(Vec3(b.size, b.size * 0.6f, b.size * 1.4f));
            debris_.push_back(b);
        } else if (c->name() == "Smoke") {
            // The size kept here is a base that update scales from 0.3 to 1.5 times. With radius 5
            // and v at 0 it is 1, so the puff grows from 0.3 to 1.5.
            Bit b{c, Vec3(std::cos(a) * 0.8f * u, 0.9f + 0.8f * v, std::sin(a) * 0.8f * u), Vec3(0),
                  radius * (0.2f + 0.15f * v)};
            c->transform().setLocalPosition(Vec3(std::cos(a), 0.2f, std::sin(a)) * (radius * 0.25f * u));
            c->transform().setLocalScale(Vec3(0.01f));
            smoke_.push_back(b);
        }
    }
}

void Fireball::update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    // The ball swells fast, then shrinks away while it cools from yellow to dark red.
    if (GameObject* ball = gameObject().findChild("Ball")) {
        const float t = std::clamp(age_ / std::max(0.01f, lifetime), 0.0f, 1.0f);
        // The peak comes at 35% of the lifetime, and 30% of the radius is left at the end: radius
        // 5 goes from 0 to 5, then down to 1.5.
        const float size = radius * (t < 0.35f ? t / 0.35f : 1 - (t - 0.35f) / 0.65f * 0.7f);
        ball->transform().setLocalScale(Vec3(std::max(0.01f, size)));
        if (auto* look = ball->getComponent<MeshRenderer>())
            look->material.color = Color{1, 0.75f - 0.55f * t, 0.25f - 0.2f * t, 1};
        if (t >= 1) destroy(ball);
    }
    if (auto* flash = gameObject().getComponentInChildren<Light>())
        flash->intensity = 4 * std::max(0.0f, 1 - age_ / std::max(0.01f, flashTime));
    // Pieces move in local space, so the world ground height is made relative to the fireball's
    // own.
    const float ground = groundY_ - transform().position().y;
    for (Bit& b : debris_) {
        GameObject* o = b.object.get();
        if (!o) continue;
        Transform& t = o->transform();
        Vec3 p = t.localPosition();
        // A landed piece has its height at the ground and a downward velocity, so it fails both
        // tests and stops sliding and spinning.
        if (p.y > ground || b.velocity.y > 0) {
            b.velocity.y -= 14 * dt;
            p += b.velocity * dt;
            if (p.y < ground) p.y = ground; // comes to rest where it lands
            t.setLocalPosition(p);
            t.setLocalRotation(t.localRotation() * glm::quat(b.spin * dt));
        }
    }
    const float s = std::clamp(age_ / std::max(0.01f, smokeTime), 0.0f, 1.0f);
    for (Bit& b : smoke_) {
        GameObject* o = b.object.get();
        if (!o) continue;
        Transform& t = o->transform();
        t.setLocalPosition(t.localPosition() + b.velocity * (dt * (1 - 0.6f * s)));
        // The square root makes the smoke spread fast at first: a quarter of the way through it is
        // already at 0.9 of its base size.
        t.setLocalScale(Vec3(b.size * (0.3f + 1.2f * std::sqrt(s))));
        if (auto* look = o->getComponent<MeshRenderer>()) {
            // Dark at first, lit by the fire, then grey and thinning out.
            const float fire = std::max(0.0f, 1 - age_ / 0.4f);
            look->material.color = Color{0.3f + 0.5f * fire, 0.29f + 0.2f * fire, 0.28f, 0.6f * (1 - s * s)};
        }
    }
    // Waits for the longer of the two times, so neither ball nor smoke is cut short; flashTime
    // does not extend it.
    if (age_ >= std::max(lifetime, smokeTime)) destroy(&gameObject());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Fireball, "Fireball");
