/*
 * Looks up the clips named in the events text and writes speeds and events straight into the
 * model, stopping at the first fault. Changes made before a fault stay, so a caller must drop the
 * model when the answer is not empty. The model needs its clips, with their durations, before this
 * runs.
 */
#include "tools/modelcook/Sidecar.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace cook {

std::string applySidecar(const std::string& text, engine::ModelData& model) {
    // The `false` turns exceptions off: bad text gives a discarded value, which the next line
    // tests.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not a JSON object";
    auto clipOf = [&](const std::string& name) -> engine::Clip* {
        const int i = model.findClip(name);
        return i < 0 ? nullptr : &model.clips[static_cast<size_t>(i)];
    };
    for (const auto& [key, value] : j.items()) {
        if (key == "_speeds") {
            if (!value.is_object()) return "_speeds: not an object";
            for (const auto& [name, speed] : value.items()) {
                engine::Clip* clip = clipOf(name);
                if (!clip) return "_speeds: no clip \"" + name + "\"";
                if (!speed.is_number() || speed.get<double>() < 0) return "_speeds." + name + ": not a speed";
                clip->speed = speed.get<float>();
            }
            continue;
        }
        engine::Clip* clip = clipOf(key);
        if (!clip) return "no clip \"" + key + "\"";
        if (!value.is_array()) return key + ": not a list of events";
        for (const auto& e : value) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
                !e["name"].is_string())
                return key + ": an event needs a time and a name";
            const float time = e["time"].get<float>();
            // The spare millisecond admits an event on the last frame whose time was rounded
            // slightly past the clip's end.
            if (time < 0 || time > clip->duration() + 1e-3f)
                return key + ": event \"" + e["name"].get<std::string>() + "\" at " + std::to_string(time) +
                       " s lies outside the clip";
            clip->events.push_back({time, e["name"].get<std::string>()});
        }
        // Stable, so events at the same time keep their order in the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    return {};
}

} // namespace cook
