#pragma once
// Triangle meshes: the built-in primitives (box, plane, quad, cylinder, capsule, sphere; unit sized
// and centred like the well-known engine's) and meshes declared in scene data.
#include "engine/core/FieldIO.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PrimitiveType { Box, Plane, Quad, Cylinder, Capsule, Sphere };

class Mesh {
  public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::string name;

    ~Mesh();
    // The shared mesh of a primitive.
    static std::shared_ptr<Mesh> primitive(PrimitiveType type);
    // A primitive by name ("Box" or "Cube", "Plane", "Quad", "Cylinder", "Capsule", "Sphere"); null when
    // unknown.
    static std::shared_ptr<Mesh> primitive(const std::string& name);
    // A mesh from JSON: {"vertices": [[x,y,z]...], "triangles": [i0,i1,i2,...], "normals"?: [...],
    // "uv"?: [[u,v]...]}. Without normals each triangle gets its own flat normal. Throws FieldError.
    static std::shared_ptr<Mesh> fromJson(const Json& j);

    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d,
                 Vec3 normal); // corners counter-clockwise seen from the front

    // Device buffers the renderer made for this mesh (0: none yet), released with it.
    unsigned deviceVao = 0, deviceVbo = 0, deviceIbo = 0;
    static void (*releaseDevice)(Mesh& mesh);
};

using MeshRef = std::shared_ptr<Mesh>;

// Meshes in scene files: a primitive's name, the path of a mesh file (JSON as above) under assets/,
// or the mesh itself inline.
template <> struct FieldIO<MeshRef> {
    static void read(const Json& j, MeshRef& v, LoadContext& ctx);
    static Json write(const MeshRef& v);
};

} // namespace engine
