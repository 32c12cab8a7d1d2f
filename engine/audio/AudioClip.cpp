/*
 * Makes clip values from paths: fromFile leaves asset empty, so FieldIO writes the full path,
 * while fromAsset keeps the relative one for writing.
 */
#include "engine/audio/AudioClip.h"

#include "engine/scene/Assets.h"

#include <filesystem>

namespace engine {

AudioClip AudioClip::fromAsset(std::string_view relative) {
    AudioClip c;
    c.asset = std::string(relative);
    c.file = assetPath(relative);
    return c;
}

AudioClip AudioClip::fromFile(std::string path) {
    AudioClip c;
    c.file = std::move(path);
    return c;
}

std::string AudioClip::name() const {
    return std::filesystem::path(file).stem().string();
}

} // namespace engine
