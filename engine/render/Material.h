#pragma once
// How a mesh's surface looks: a colour, an optional texture (tiled), lit by the scene's light or not,
// and an optional rim of light round its outline that grows with distance, so a figure stands out
// from what is behind it (the soldiers).
#include "engine/core/Reflection.h"
#include "engine/image/ImageFields.h"

namespace engine {

struct Material {
    Color color{1, 1, 1, 1};
    TextureRef texture;
    Vec2 tiling{1, 1}; // repeats of the texture across the surface
    bool unlit = false;
    float rim = 0; // 0 none, 1 full
    static void reflect(Reflect<Material>& r) {
        r.field("color", &Material::color)
            .field("texture", &Material::texture)
            .field("tiling", &Material::tiling)
            .range(-10000, 10000, "factor")
            .field("unlit", &Material::unlit)
            .field("rim", &Material::rim)
            .range(0, 1, "fraction");
    }
};

} // namespace engine
