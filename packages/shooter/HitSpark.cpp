#include "packages/shooter/HitSpark.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace shooter {

using namespace engine;

namespace {

constexpr int kPieces = 5;

// Directions spread round the surface normal, the same for the same spot (the game's random
// draws are left alone).
Vec3 spread(const Vec3& normal, const Vec3& at, int i) {
    const Vec3 n = glm::length(normal) > 1e-4f ? glm::normalize(normal) : Vec3(0, 1, 0);
    const Vec3 side = std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(n, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    const Vec3 up = glm::cross(side, n);
    const float seed = at.x * 12.9898f + at.y * 78.233f + at.z * 37.719f;
    const float a = static_cast<float>(i) * 2.399963f + seed; // golden angle turns
    const float r = 0.35f + 0.45f * std::abs(std::sin(seed + static_cast<float>(i)));
    return glm::normalize(n + side * (std::cos(a) * r) + up * (std::sin(a) * r));
}

} // namespace

GameObject* HitSpark::spawn(const Vec3& at, const Vec3& normal, bool onSoldier) {
    GameObject* o = GameObject::create("Hit Spark");
    o->transform().setPosition(at + normal * 0.02f);
    for (int i = 0; i < kPieces; ++i) {
        GameObject* p = GameObject::create("Piece", o);
        p->transform().setLocalScale(Vec3(onSoldier ? 0.07f : 0.035f));
        auto* look = p->addComponent<MeshRenderer>();
        look->mesh = Mesh::primitive(onSoldier ? PrimitiveType::Sphere : PrimitiveType::Box);
        look->material.color = onSoldier ? Color{0.45f, 0.05f, 0.04f, 1} : Color{1, 0.85f, 0.45f, 1};
        look->material.unlit = !onSoldier;
        // Each piece remembers its direction in its rotation: it flies along its own -z axis.
        const Vec3 d = spread(normal, at, i);
        p->transform().setLocalRotation(
            glm::quatLookAt(d, std::abs(d.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    }
    if (!onSoldier) {
        auto* glow = GameObject::create("Glow", o)->addComponent<Light>();
        glow->lightType = LightType::Point;
        glow->color = Color{1, 0.8f, 0.45f, 1};
        glow->intensity = 1.2f;
        glow->range = 2.5f;
    }
    o->addComponent<HitSpark>();
    return o;
}

void HitSpark::update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    const float t = std::clamp(age_ / std::max(0.01f, lifetime), 0.0f, 1.0f);
    for (int i = 0; i < gameObject().childCount(); ++i) {
        GameObject* c = gameObject().child(i);
        if (c->name() != "Piece") continue;
        Transform& tr = c->transform();
        tr.setLocalPosition(tr.localPosition() + tr.localRotation() * Vec3(0, 0, -1) * (speed * dt) +
                            Vec3(0, -4.0f * age_ * dt, 0));
        tr.setLocalScale(tr.localScale() * std::max(0.0f, 1 - 3 * dt));
    }
    if (auto* glow = gameObject().getComponentInChildren<Light>()) glow->intensity = 1.2f * (1 - t);
    if (t >= 1) destroy(&gameObject());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::HitSpark, "HitSpark");
