#pragma once
// A small body for the animation tests: "Hips" (root) with "Spine" above it and "Head" above that,
// one triangle weighted to each, and clips whose keys are easy to check by hand.
#include "engine/anim/Model.h"

#include <memory>

namespace testing_fixture {

using namespace engine;

// A clip of `frames` keys at 10 frames a second turning `bone` about X from 0 to `degrees`.
inline Clip turningClip(const std::string& name, uint16_t bone, uint32_t frames, float degrees, float speed = 0) {
    Clip c;
    c.name = name;
    c.sampleRate = 10;
    c.frames = frames;
    c.speed = speed;
    Track t;
    t.bone = bone;
    for (uint32_t f = 0; f < frames; ++f)
        t.rotations.push_back(glm::angleAxis(glm::radians(degrees * float(f) / float(frames - 1)), Vec3(1, 0, 0)));
    c.tracks.push_back(t);
    return c;
}

inline std::shared_ptr<ModelData> stickModel() {
    auto m = std::make_shared<ModelData>();
    m->name = "Fixture";
    const char* names[] = {"Hips", "Spine", "Head"};
    for (int i = 0; i < 3; ++i) {
        Bone b;
        b.name = names[i];
        b.parent = i - 1;
        b.position = i == 0 ? Vec3(0, 1, 0) : Vec3(0, 0.5f, 0);
        b.inverseBind = glm::translate(Mat4(1), Vec3(0, -(1 + 0.5f * float(i)), 0));
        m->skeleton.bones.push_back(b);
    }
    for (int i = 0; i < 9; ++i) {
        SkinVertex v;
        v.position = Vec3(float(i % 3) * 0.1f, 1 + 0.5f * float(i / 3), 0);
        v.joints[0] = static_cast<uint8_t>(i / 3);
        m->vertices.push_back(v);
    }
    m->lods.push_back({0, {0, 1, 2, 3, 4, 5, 6, 7, 8}});
    m->lods.push_back({12, {0, 4, 8}});
    m->clips.push_back(turningClip("Idle", 1, 11, 10));
    m->clips.push_back(turningClip("Walk", 0, 11, 20, 1.5f));
    m->clips.push_back(turningClip("Run", 0, 6, 40, 4.5f));
    m->clips.push_back(turningClip("StrafeLeft", 0, 11, -30, 1.5f));
    m->clips.push_back(turningClip("StrafeRight", 0, 11, 30, 1.5f));
    m->clips.push_back(turningClip("Aim", 1, 2, 45));
    m->clips.push_back(turningClip("Fire", 2, 5, 60));
    m->clips.push_back(turningClip("HitHeadFront", 2, 4, 30));
    m->clips.push_back(turningClip("Die1", 0, 11, -90));
    m->clips[1].events = {{0.25f, "footstep"}, {0.75f, "footstep"}};
    m->clips[6].events = {{0.0f, "shot"}, {0.4f, "done"}};
    m->picture = {0x89, 'P', 'N', 'G'};
    m->boundsMax = Vec3(0.2f, 2, 0);
    return m;
}

} // namespace testing_fixture
