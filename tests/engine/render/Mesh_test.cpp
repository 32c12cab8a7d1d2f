// Meshes declared in scene data, the primitives, and the camera's projection.
#include "engine/render/Mesh.h"
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Normals come from the winding, the first edge crossed with the second, so reversing the order of
// a triangle's indices would turn its normal over.
TEST(Mesh, DeclaredMeshWithoutNormalsGetsFlatOnes) {
    auto m = Mesh::fromJson(Json::parse(R"({"vertices": [[0,0,0],[0,0,1],[1,0,0]], "triangles": [0,1,2]})"));
    ASSERT_EQ(m->indices.size(), 3u);
    for (const Vec3& n : m->normals)
        EXPECT_EQ(n, Vec3(0, 1, 0)); // (0,0,1) x (1,0,0)
    auto withNormals = Mesh::fromJson(Json::parse(
        R"({"vertices": [[0,0,0],[0,0,1],[1,0,0]], "normals": [[0,0,-1],[0,0,-1],[0,0,-1]],
            "uv": [[0,0],[0,1],[1,0]], "triangles": [0,1,2]})"));
    // These normals disagree with the +Y that the winding would give, which proves that declared
    // ones are kept and not worked out again.
    EXPECT_EQ(withNormals->normals[1], Vec3(0, 0, -1));
    EXPECT_EQ(withNormals->uvs[2], Vec2(1, 0));
}

TEST(Mesh, BadDeclaredMeshesAreRejected) {
    // Every entry is valid JSON, so the refusal has to come from fromJson. In order: no triangles,
    // an index count that is not a multiple of three, an index past the last vertex (3 where 0 to
    // 2 exist), a negative index, a vertex with two numbers, one normal for three vertices, and a
    // list in place of an object.
    const char* bad[] = {
        R"({"vertices": [[0,0,0]]})",
        R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1]})",
        R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,3]})",
        R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,-1]})",
        R"({"vertices": [[0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})",
        R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,1,0]], "triangles": [0,1,2]})",
        R"([1, 2, 3])",
    };
    for (const char* j : bad)
        EXPECT_THROW(Mesh::fromJson(Json::parse(j)), FieldError) << j;
}

TEST(Mesh, PrimitivesByNameAreSharedAndUnitSized) {
    for (const char* n : {"Box", "Cube", "Plane", "Quad", "Cylinder", "Capsule", "Sphere"}) {
        auto m = Mesh::primitive(n);
        ASSERT_NE(m, nullptr) << n;
        // The same pointer comes back on a second request, so a change made to a primitive's mesh
        // would show on everything that uses it.
        EXPECT_EQ(m, Mesh::primitive(n));
        EXPECT_EQ(m->indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (auto& p : m->positions)
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        EXPECT_LE(hi.x - lo.x, 10.001f) << n;
        for (auto i : m->indices)
            ASSERT_LT(i, m->positions.size());
    }
    // An unknown name gives null, not an exception, so callers have to check.
    EXPECT_EQ(Mesh::primitive("Teapot"), nullptr);
    auto capsule = Mesh::primitive(PrimitiveType::Capsule);
    float top = -1e9f;
    for (auto& p : capsule->positions)
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 1.0f, 1e-4f); // height 2, like the collider it stands for
}

TEST(Camera, WorldPointsProjectOntoTheScreen) {
    Runtime rt; // 1280 x 720 headless
    GameObject* o = GameObject::create("Cam");
    auto* cam = o->addComponent<Camera>();
    o->transform().setPosition({0, 1, -10});
    const Vec3 centre = cam->worldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    // z is the distance ahead of the camera in world units, here from -10 to 0, not a depth
    // between 0 and 1.
    EXPECT_NEAR(centre.z, 10, 1e-3f);
    // 60 degrees vertical: a point tan(30 degrees) x 10 above the axis lies on the top edge.
    const Vec3 top = cam->worldToScreenPoint({0, 1 + std::tan(glm::radians(30.0f)) * 10, 0});
    // Screen y counts down from the top edge: about 5.77 units up at distance 10 covers the 360
    // pixels from the centre to 0.
    EXPECT_NEAR(top.y, 0, 1e-2f);
    // +X is to the right on screen; turning the camera 90 degrees to the right brings +X ahead.
    EXPECT_GT(cam->worldToScreenPoint({1, 1, 0}).x, 640);
    o->transform().setLocalEulerAngles({0, 90, 0});
    // From the camera at (0, 1, -10) this point lies 10 units along +X, so it is centred only if
    // the new rotation is used.
    EXPECT_NEAR(cam->worldToScreenPoint({10, 1, -10}).x, 640, 1e-3f);
    EXPECT_TRUE(cam->seesLayer(8));
    // The mask has one bit for each layer; clearing bit 8 must leave layer 0 visible.
    cam->cullingMask = ~(1 << 8);
    EXPECT_FALSE(cam->seesLayer(8));
    EXPECT_TRUE(cam->seesLayer(0));
}

} // namespace
