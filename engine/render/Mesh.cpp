/*
 * Builds triangle meshes from generated shapes, inline JSON and JSON files. Flat shapes are put
 * together with addQuad and round ones by turning a profile in revolve, while fromJson checks its
 * indices before any vertex is looked up. Reading a mesh field tries an inline object, then a
 * primitive's name, then a file. Primitives stay cached for the whole run, files only while
 * something still holds them, so users of one name share a mesh and a change to it shows for them
 * all.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fstream>
#include <map>

namespace engine {

// While this is null the destructor leaves the device handles alone, so meshes can be built and
// destroyed with no renderer present.
void (*Mesh::releaseDevice)(Mesh&) = nullptr;

Mesh::~Mesh() {
    if (deviceVao && releaseDevice) releaseDevice(*this);
}

void Mesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Taken before the corners are appended, because indices count from the start of the whole
    // mesh: with 4 vertices already there, the new triangles are 4, 5, 6 and 4, 6, 7, sharing the
    // a-c diagonal.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (Vec3 p : {a, b, c, d}) {
        positions.push_back(p);
        normals.push_back(n);
    }
    for (Vec2 uv : {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)})
        uvs.push_back(uv);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
}

namespace {

constexpr float kPi = 3.14159265358979f;

std::shared_ptr<Mesh> makeBox() {
    auto m = std::make_shared<Mesh>();
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.0f, -1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The cross product of u and v points along the positive axis. Flipping u on the
            // negative side turns it round, so both faces wind counter-clockwise seen from
            // outside.
            if (s < 0) u = -u;
            const Vec3 c = n * h;
            m->addQuad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    return m;
}

std::shared_ptr<Mesh> makePlane(float size, int cells) {
    auto m = std::make_shared<Mesh>();
    const float step = size / cells, o = -size / 2;
    for (int i = 0; i < cells; ++i)
        for (int k = 0; k < cells; ++k) {
            const float x0 = o + i * step, z0 = o + k * step;
            m->addQuad({x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0},
                       {0, 1, 0});
        }
    return m;
}

// A surface of revolution about y from a profile of (radius, y) points, with smooth normals.
std::shared_ptr<Mesh> revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals,
                              int segments) {
    auto m = std::make_shared<Mesh>();
    // The profile must run from bottom to top, or the triangles face inwards, and needs at least
    // two points, since the v coordinate divides by rings - 1.
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const float c = std::cos(a), sn = std::sin(a);
            m->positions.push_back({profile[r].x * c, profile[r].y, profile[r].x * sn});
            // The tiny offset keeps normalize from dividing by zero if a profile normal has no
            // length.
            m->normals.push_back(glm::normalize(
                Vec3(profileNormals[r].x * c, profileNormals[r].y, profileNormals[r].x * sn) + Vec3(1e-6f)));
            m->uvs.push_back({float(s) / segments, float(r) / (rings - 1)});
        }
    // A ring has one vertex more than it has segments: the seam is stored twice, with u = 0 and u
    // = 1, so the texture does not run backwards across the last segment.
    const uint32_t row = segments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, b = a + row;
            for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1})
                m->indices.push_back(i);
        }
    return m;
}

std::shared_ptr<Mesh> makeSphere(float radius, float yOffsetTop, float yOffsetBottom, int rings,
                                 int segments) {
    std::vector<Vec2> p, n;
    for (int i = 0; i <= rings; ++i) {
        const float t = kPi * i / rings - kPi / 2; // -90..90 degrees
        const float y = std::sin(t) * radius + (t > 0 ? yOffsetTop : t < 0 ? yOffsetBottom : 0);
        p.push_back({std::cos(t) * radius, y});
        n.push_back({std::cos(t), std::sin(t)});
        // Doubling the equator row parts the two halves, and needs an even ring count to have such
        // a row. For the capsule, 10 rings and offsets of 0.5 and -0.5 give 12 profile points from
        // y = -1 to 1, straight between -0.5 and 0.5.
        if (i == rings / 2 && yOffsetTop != yOffsetBottom) { // the capsule's straight middle
            p.back().y = yOffsetBottom;
            p.push_back({radius, yOffsetTop});
            n.push_back({1, 0});
        }
    }
    return revolve(p, n, segments);
}

std::shared_ptr<Mesh> makeCylinder() {
    // Height 2, radius 0.5, with caps.
    std::vector<Vec2> p = {{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}};
    // Each rim point appears twice, with the cap's normal and with the side's, which keeps the
    // edge sharp. The triangles revolve lays between such a pair have no area.
    std::vector<Vec2> n = {{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
    return revolve(p, n, 16);
}

} // namespace

std::shared_ptr<Mesh> Mesh::primitive(PrimitiveType type) {
    static std::map<PrimitiveType, std::shared_ptr<Mesh>> cache;
    // A reference into the cache, so the assignments below also store the mesh for later calls.
    auto& m = cache[type];
    if (m) return m;
    switch (type) {
    case PrimitiveType::Box:
        m = makeBox();
        m->name = "Box";
        break;
    case PrimitiveType::Plane:
        m = makePlane(10, 10);
        m->name = "Plane";
        break;
    case PrimitiveType::Quad:
        m = std::make_shared<Mesh>();
        m->addQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
        m->name = "Quad";
        break;
    case PrimitiveType::Cylinder:
        m = makeCylinder();
        m->name = "Cylinder";
        break;
    case PrimitiveType::Capsule:
        m = makeSphere(0.5f, 0.5f, -0.5f, 10, 16);
        m->name = "Capsule";
        break;
    case PrimitiveType::Sphere:
        m = makeSphere(0.5f, 0, 0, 10, 16);
        m->name = "Sphere";
        break;
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    static const std::map<std::string, PrimitiveType> names = {
        {"Box", PrimitiveType::Box},           {"Cube", PrimitiveType::Box},
        {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad},
        {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule},
        {"Sphere", PrimitiveType::Sphere}};
    auto it = names.find(name);
    return it == names.end() ? nullptr : primitive(it->second);
}

std::shared_ptr<Mesh> Mesh::fromJson(const Json& j) {
    if (!j.is_object() || !j.contains("vertices") || !j.contains("triangles"))
        throw FieldError("a mesh needs \"vertices\" and \"triangles\"");
    auto readVecs = [](const Json& a, int n) {
        if (!a.is_array()) throw FieldError("expected an array of points");
        std::vector<Vec3> out;
        for (auto& p : a) {
            if (!p.is_array() || static_cast<int>(p.size()) != n)
                throw FieldError("a point has the wrong size");
            Vec3 v(0);
            for (int i = 0; i < n; ++i)
                v[i] = detail::number(p[static_cast<size_t>(i)]);
            out.push_back(v);
        }
        return out;
    };
    const auto verts = readVecs(j["vertices"], 3);
    const Json& tris = j["triangles"];
    if (!tris.is_array() || tris.size() % 3 != 0)
        throw FieldError("\"triangles\" must list three indices a triangle");
    std::vector<uint32_t> idx;
    for (auto& i : tris) {
        // Both paths below rely on this check: the flat one looks vertices up by these indices
        // with no further test.
        if (!i.is_number_integer() || i.get<long long>() < 0 || i.get<size_t>() >= verts.size())
            throw FieldError("a triangle index is out of range");
        idx.push_back(i.get<uint32_t>());
    }
    std::vector<Vec3> uv3;
    if (j.contains("uv")) uv3 = readVecs(j["uv"], 2);
    auto m = std::make_shared<Mesh>();
    if (j.contains("normals")) {
        m->normals = readVecs(j["normals"], 3);
        if (m->normals.size() != verts.size()) throw FieldError("one normal a vertex");
        m->positions = verts;
        m->indices = idx;
        // A short uv list is padded with zeros and surplus entries are ignored, unlike normals,
        // whose count must match.
        for (size_t i = 0; i < verts.size(); ++i)
            m->uvs.push_back(i < uv3.size() ? Vec2(uv3[i]) : Vec2(0));
        return m;
    }
    // Corners are not shared here, since each needs its own triangle's normal: a square of 4
    // vertices and 2 triangles comes out with 6 vertices.
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 a = verts[idx[t]], b = verts[idx[t + 1]], c = verts[idx[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has a zero cross product, which normalize would turn into NaN,
        // so it gets an upward normal.
        n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            m->positions.push_back(verts[idx[t + k]]);
            m->normals.push_back(n);
            m->uvs.push_back(idx[t + k] < uv3.size() ? Vec2(uv3[idx[t + k]]) : Vec2(0));
            m->indices.push_back(static_cast<uint32_t>(t + k));
        }
    }
    return m;
}

void FieldIO<MeshRef>::read(const Json& j, MeshRef& v, LoadContext& ctx) {
    // Cleared first, so a missing or broken file leaves the field null with a warning. Errors in
    // an inline mesh are thrown to the caller instead.
    v = nullptr;
    if (j.is_null()) return;
    if (j.is_object()) {
        v = Mesh::fromJson(j);
        return;
    }
    if (!j.is_string()) throw FieldError("expected a primitive name, a mesh file or a mesh");
    const std::string name = j.get<std::string>();
    if ((v = Mesh::primitive(name))) return;
    // Weak pointers let a mesh go with its last user; lock then yields null and the file is read
    // again. Failed loads are not stored, so each later use tries the file anew.
    static std::map<std::string, std::weak_ptr<Mesh>> files;
    if (auto it = files.find(name); it != files.end() && (v = it->second.lock())) return;
    std::ifstream in(ctx.assetPath(name));
    if (!in) {
        Log::warning("Mesh file not found: {}", name);
        return;
    }
    const Json data = Json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        Log::warning("Mesh file is not valid JSON: {}", name);
        return;
    }
    try {
        v = Mesh::fromJson(data);
    } catch (const FieldError& e) {
        Log::warning("Mesh file {}: {}", name, e.what());
        return;
    }
    // The name is what write saves, so it must be one that read can find again. A box asked for as
    // "Cube" is saved as "Box", which gives the same mesh.
    v->name = name;
    files[name] = v;
}

Json FieldIO<MeshRef>::write(const MeshRef& v) {
    return v && !v->name.empty() ? Json(v->name) : Json(nullptr);
}

} // namespace engine
