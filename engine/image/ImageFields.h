#pragma once
// Textures and sprites in scene files: the path of an image file under assets/ ("ui/button.png"),
// or null. A file that is missing or does not decode is logged and leaves the field empty.
#include "engine/core/FieldIO.h"
#include "engine/image/Sprite.h"

namespace engine {

template <> struct FieldIO<TextureRef> {
    static void read(const Json& j, TextureRef& v, LoadContext&) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected an image path");
        const std::string path = j.get<std::string>();
        if (path.starts_with("builtin:")) {
            auto s = Sprite::fromAsset(path);
            if (!s) throw FieldError("no built-in picture \"" + path + "\"");
            v = s->texture();
            return;
        }
        v = Texture::fromAsset(path);
    }
    static Json write(const TextureRef& v) {
        return v && !v->name().empty() ? Json(v->name()) : Json(nullptr);
    }
};

template <> struct FieldIO<SpriteRef> {
    static void read(const Json& j, SpriteRef& v, LoadContext&) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) throw FieldError("expected an image path");
        v = Sprite::fromAsset(j.get<std::string>());
    }
    static Json write(const SpriteRef& v) {
        return v && !v->name().empty() ? Json(v->name()) : Json(nullptr);
    }
};

} // namespace engine
