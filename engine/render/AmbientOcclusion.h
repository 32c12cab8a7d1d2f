#pragma once
// Corner darkening baked from the level's geometry: seen from above, the shown opaque meshes beneath
// this object make a height map over the ground, and each of its texels keeps how much of the sky
// the surfaces around it hide (a horizon search in eight directions). The lit shader reads the
// map: the foot of walls, corners, the gaps between crates and the ground under trucks and
// overhangs come out darker, and the darkening fades with the height above the surface below.
// Baked once, on the first frame drawn after the component is enabled (nothing is baked headless):
// one texture read per pixel and no extra pass, cheap on a phone's GPU.
#include "engine/core/Reflection.h"

#include <cstdint>
#include <vector>

namespace engine {

// What the shader samples: two single-channel maps over a rectangle of ground.
struct OcclusionMap {
    Vec2 origin{0, 0}; // world x and z of the first texel's corner
    float texel = 0.25f; // metres per texel
    int width = 0, depth = 0; // texels along x and z
    float baseHeight = 0, heightStep = 0.12f; // top height of a texel: base + value * step
    std::vector<uint8_t> occlusion; // 255: open sky, lower: darker
    std::vector<uint8_t> height;    // the top of what stands on each texel
    uint64_t version = 0;

    bool empty() const { return width == 0 || depth == 0; }
    // The baked values at a world point (texel nearest), for tests and tools: the light let through
    // (0..1) and the top height there.
    float lightAt(float x, float z) const;
    float topAt(float x, float z) const;
};

// A solid to bake: the box of a mesh's local bounds placed by its world matrix.
struct OcclusionSolid {
    Mat4 model;
    Vec3 localMin, localMax;
};

// Bakes the map of these solids; `reach` is how far (metres) a surface darkens its neighbours,
// `strength` how dark a fully enclosed spot becomes (0 none, 1 black). At most `maxTexels` along a
// side: a larger level takes coarser texels.
OcclusionMap bakeOcclusion(const std::vector<OcclusionSolid>& solids, float texel, float reach, float strength,
                           int maxTexels = 1024);

class AmbientOcclusion : public Component {
  public:
    ~AmbientOcclusion() override;
    float texelSize = 0.25f; // metres
    float reach = 2.5f;      // metres
    float strength = 0.75f;

    // The enabled instance the renderer draws with, or null.
    static AmbientOcclusion* current();
    // The map, baked now if this is the first call since the component was enabled or changed.
    const OcclusionMap& map();

    static void reflect(Reflect<AmbientOcclusion>& r) {
        r.field("texelSize", &AmbientOcclusion::texelSize)
            .range(0.05f, 4, "m")
            .field("reach", &AmbientOcclusion::reach)
            .range(0.1f, 20, "m")
            .field("strength", &AmbientOcclusion::strength)
            .range(0, 1, "fraction");
    }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onValidate() override { baked_ = false; }

  private:
    OcclusionMap map_;
    bool baked_ = false;
};

} // namespace engine
