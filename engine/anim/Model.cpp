#include "engine/anim/Model.h"

namespace engine {

int Skeleton::find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Skeleton::isWithin(int bone, int ancestor) const {
    for (int b = bone; b >= 0 && b < static_cast<int>(bones.size()); b = bones[static_cast<size_t>(b)].parent)
        if (b == ancestor) return true;
    return false;
}

int ModelData::findClip(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

} // namespace engine
