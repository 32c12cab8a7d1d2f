#pragma once
// An audio clip: a sound file under assets/, named in scene data by its path relative to assets/
// ("audio/click.wav"). The audio device loads it on first play.
#include "engine/core/FieldIO.h"

#include <string>

namespace engine {

struct AudioClip {
    std::string asset; // as written in scene data; empty when the clip was made from a full path
    std::string file;  // full path; empty: no clip

    static AudioClip fromAsset(std::string_view relative);
    static AudioClip fromFile(std::string path);

    explicit operator bool() const { return !file.empty(); }
    bool operator==(const AudioClip& o) const { return file == o.file; }
    // The file name without folder and extension ("click").
    std::string name() const;
};

template <> struct FieldIO<AudioClip> {
    static void read(const Json& j, AudioClip& v, LoadContext& ctx) {
        v = {};
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected an audio file path");
        v.asset = j.get<std::string>();
        v.file = ctx.assetPath(v.asset);
    }
    static Json write(const AudioClip& v) {
        if (!v) return nullptr;
        return v.asset.empty() ? v.file : v.asset;
    }
};

} // namespace engine
