#pragma once
// A cooked body: skinned vertices, triangles per level of detail, the skeleton with its bind pose,
// the animation clips sampled at a fixed rate with their events, and the base-colour picture. The
// model faces +Z (the engine's forward), +Y up, in metres; a standing body has its feet at the origin.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// At most this many bones a body: the skinning shader's uniform block holds this many matrices.
constexpr size_t kMaxBones = 64;

struct SkinVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    uint8_t color[4] = {255, 255, 255, 255}; // the material's base colour, folded into the vertex
    uint8_t joints[4] = {0, 0, 0, 0};
    uint8_t weights[4] = {255, 0, 0, 0}; // sum to 255
};

struct Bone {
    std::string name;
    int parent = -1; // always before the bone itself; -1 for a root
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    Mat4 inverseBind{1}; // model space to the bone's space in the bind pose
};

struct Skeleton {
    std::vector<Bone> bones;
    // The bone's index, or -1.
    int find(std::string_view name) const;
    // True when `bone` is `ancestor` or lies below it.
    bool isWithin(int bone, int ancestor) const;
};

// One bone's channels over a clip: each holds no key (the bind pose's value), one (constant over
// the clip), or a key every frame.
struct Track {
    uint16_t bone = 0;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;
};

struct ClipEvent {
    float time = 0; // seconds from the clip's start
    std::string name;
};

struct Clip {
    std::string name;
    float sampleRate = 30; // frames a second
    uint32_t frames = 1; // keys a sampled channel holds; the clip lasts (frames - 1) / sampleRate
    float speed = 0; // metres a second a locomotion loop covers; 0 when it is not one
    std::vector<Track> tracks;
    std::vector<ClipEvent> events; // in time order
    float duration() const { return frames > 1 ? float(frames - 1) / sampleRate : 0; }
};

struct ModelLod {
    float distance = 0; // drawn from this distance to the camera on, until the next level's
    std::vector<uint32_t> indices;
};

struct ModelData {
    std::string name;
    std::vector<SkinVertex> vertices;
    std::vector<ModelLod> lods; // nearest first; at least one
    Skeleton skeleton;
    std::vector<Clip> clips;
    std::vector<uint8_t> picture; // PNG or JPEG bytes of the base-colour texture; empty: none
    Vec3 boundsMin{0}, boundsMax{0}; // of the bind pose
    // The clip's index, or -1.
    int findClip(std::string_view clipName) const;
};

using ModelRef = std::shared_ptr<const ModelData>;

// The model cut down to the named bones and the bones above them, its clips moving only those, no
// vertices: for posing a body nobody draws where only some bones matter (the ones its hit zones
// hang on). Shared while held.
ModelRef posingModel(const ModelRef& model, const std::vector<std::string>& bones);

} // namespace engine
