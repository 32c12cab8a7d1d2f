#pragma once
// A kept audio handle as a declared field: it reads back as the audio's id (null when none). A
// handle comes from playing a clip at run time, so a scene can only leave it empty.
#include "packages/sound/Audio.h"

#include "engine/core/FieldIO.h"

#include <memory>

namespace engine {

template <> struct FieldIO<std::shared_ptr<sound::Audio>> {
    static void read(const Json& j, std::shared_ptr<sound::Audio>& v, LoadContext&) {
        if (!j.is_null()) throw FieldError("an audio handle is set only by playing a clip");
        v.reset();
    }
    static Json write(const std::shared_ptr<sound::Audio>& v) {
        if (!v) return nullptr;
        return v->id();
    }
};

} // namespace engine
