/*
 * Looks up bones and clips by name, walks the bone hierarchy, and builds reduced copies of a model
 * that keep only chosen bones and their ancestors. The copies are shared through a cache guarded
 * by a mutex, which holds them weakly, so one lives only as long as somebody uses it.
 */
#include "engine/anim/Model.h"

#include <map>
#include <mutex>

namespace engine {

int Skeleton::find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Skeleton::isWithin(int bone, int ancestor) const {
    // Climbs parent by parent; an index outside the skeleton gives false.
    for (int b = bone; b >= 0 && b < static_cast<int>(bones.size()); b = bones[static_cast<size_t>(b)].parent)
        if (b == ancestor) return true;
    return false;
}

int ModelData::findClip(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

ModelRef posingModel(const ModelRef& model, const std::vector<std::string>& bones) {
    static std::mutex lock;
    static std::map<std::pair<const ModelData*, std::vector<std::string>>, std::weak_ptr<const ModelData>> cache;
    // Held through the whole build, so two threads asking for the same cut get one model.
    std::lock_guard guard(lock);
    auto& kept = cache[{model.get(), bones}];
    if (auto m = kept.lock()) return m;
    const auto& all = model->skeleton.bones;
    std::vector<bool> keep(all.size(), false);
    // Stops at a bone already kept, since everything above it is kept too; an unknown name adds
    // nothing.
    for (const std::string& name : bones)
        for (int b = model->skeleton.find(name); b >= 0 && !keep[static_cast<size_t>(b)]; b = all[static_cast<size_t>(b)].parent)
            keep[static_cast<size_t>(b)] = true;
    auto out = std::make_shared<ModelData>();
    out->name = model->name;
    out->lods.push_back({});
    std::vector<int> index(all.size(), -1);
    for (size_t i = 0; i < all.size(); ++i)
        if (keep[i]) {
            index[i] = static_cast<int>(out->skeleton.bones.size());
            Bone b = all[i];
            // A kept bone's parent is kept and comes earlier, so its new index is known. Keeping
            // bones 0, 2 and 5 renumbers them 0, 1 and 2.
            b.parent = b.parent >= 0 ? index[static_cast<size_t>(b.parent)] : -1;
            out->skeleton.bones.push_back(std::move(b));
        }
    for (const Clip& c : model->clips) {
        // Clips keep their order, length and events even if no track survives, so clip indices and
        // event times match the whole model's.
        Clip k = c;
        k.tracks.clear();
        for (const Track& t : c.tracks)
            if (t.bone < index.size() && index[t.bone] >= 0) {
                k.tracks.push_back(t);
                k.tracks.back().bone = static_cast<uint16_t>(index[t.bone]);
            }
        out->clips.push_back(std::move(k));
    }
    // The cut-down model belongs to the whole one: a fresh one each time the whole one is loaded anew.
    kept = out;
    return out;
}

} // namespace engine
