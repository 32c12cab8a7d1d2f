#pragma once
// A first-person arms model and a gun for it, small enough to check by hand: both rest their "Gun"
// bone at the grip; every clip of the arms turns that bone up by 40 degrees; the gun's reload drops
// its magazine.
#include "../../engine/anim/ModelFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace arms_fixture {

using namespace engine;

inline const Vec3 kGrip(0.2f, -0.2f, 0.4f); // where both models rest their "Gun" bone

inline Bone bone(const char* name, int parent, Vec3 local, Vec3 modelSpace) {
    Bone b;
    b.name = name;
    b.parent = parent;
    b.position = local;
    b.inverseBind = glm::translate(Mat4(1), -modelSpace);
    return b;
}

// Arms: "Root" at the eye, "Gun" at the grip; every clip turns the gun bone up by 40 degrees.
inline std::shared_ptr<ModelData> arms(const std::string& gun = "M4") {
    auto m = std::make_shared<ModelData>();
    m->skeleton.bones = {bone("Root", -1, Vec3(0), Vec3(0)), bone("Gun", 0, kGrip, kGrip)};
    for (auto [name, frames] : {std::pair{".Idle", 21u}, {".Fire", 4u}, {".Reload", 22u}, {".ReloadEmpty", 27u},
                                {".SwitchIn", 7u}})
        m->clips.push_back(testing_fixture::turningClip(gun + name, 1, frames, 40));
    m->clips.push_back(testing_fixture::turningClip("Grenade.Throw", 1, 14, 40));
    m->clips[2].events = {{0.5f, "mag_out"}, {1.55f, "mag_in"}};
    m->clips[3].events = {{0.5f, "mag_out"}, {1.55f, "mag_in"}, {2.15f, "bolt"}};
    return m;
}

// A gun: its root at the grip, a magazine below it that its reload drops, a bolt above; a barrel
// whose front is at z 0.9, and a receiver side at x 0.23 beside the bolt.
inline std::shared_ptr<ModelData> gun(const std::string& name = "M4") {
    auto m = std::make_shared<ModelData>();
    const Vec3 bolt = kGrip + Vec3(0, 0.05f, 0.1f);
    m->skeleton.bones = {bone("Gun", -1, kGrip, kGrip), bone("Magazine", 0, Vec3(0, -0.1f, 0.05f), kGrip + Vec3(0, -0.1f, 0.05f)),
                         bone("Bolt", 0, bolt - kGrip, bolt)};
    for (Vec3 p : {Vec3(0.19f, -0.16f, 0.9f), Vec3(0.21f, -0.14f, 0.9f), Vec3(0.2f, -0.2f, 0.3f),
                   Vec3(0.23f, bolt.y, bolt.z), Vec3(0.17f, bolt.y, bolt.z)}) {
        SkinVertex v;
        v.position = p;
        m->vertices.push_back(v);
    }
    Clip reload;
    reload.name = name + ".Reload";
    reload.sampleRate = 10;
    reload.frames = 22;
    Track t;
    t.bone = 1;
    for (uint32_t f = 0; f < reload.frames; ++f)
        t.positions.push_back(Vec3(0, -0.1f - 0.2f * float(f) / 21, 0.05f));
    reload.tracks.push_back(t);
    m->clips.push_back(reload);
    return m;
}

} // namespace arms_fixture
