#include "packages/shooter/Fireball.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace shooter {

using namespace engine;

GameObject* Fireball::spawn(const Vec3& at, float radius) {
    GameObject* o = GameObject::create("Fireball");
    o->transform().setPosition(at);
    o->transform().setLocalScale(Vec3(0.01f));
    auto* look = o->addComponent<MeshRenderer>();
    look->mesh = Mesh::primitive(PrimitiveType::Sphere);
    look->material.color = Color{1, 0.62f, 0.16f, 1};
    look->material.unlit = true;
    o->addComponent<Fireball>()->radius = radius;
    return o;
}

void Fireball::update() {
    age_ += Time::deltaTime();
    const float t = std::clamp(age_ / std::max(0.01f, lifetime), 0.0f, 1.0f);
    // Swells fast, then shrinks away while it cools from yellow to dark red.
    const float size = radius * (t < 0.35f ? t / 0.35f : 1 - (t - 0.35f) / 0.65f * 0.7f);
    transform().setLocalScale(Vec3(std::max(0.01f, size)));
    if (auto* look = gameObject().getComponent<MeshRenderer>())
        look->material.color = Color{1, 0.75f - 0.55f * t, 0.25f - 0.2f * t, 1};
    if (t >= 1) destroy(&gameObject());
}

} // namespace shooter

GSA_COMPONENT_NAMED(shooter::Fireball, "Fireball");
