#pragma once
// What an object looks like, as plain data a renderer can pick up: a primitive shape, its size and
// colour. The framework itself never draws.
#include "engine/core/Reflection.h"

#include <string>

namespace shooter {

class Appearance : public engine::Component {
  public:
    std::string shape = "box"; // "box", "sphere", "capsule"
    engine::Vec3 size{1, 1, 1};
    engine::Color color{};
    static void reflect(engine::Reflect<Appearance>& r) {
        r.field("shape", &Appearance::shape)
            .field("size", &Appearance::size)
            .field("color", &Appearance::color);
    }
};

} // namespace shooter
