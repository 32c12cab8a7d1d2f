#include "game/data/LinkSettings.h"

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/scene/Assets.h"

#include <algorithm>

namespace {
std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
} // namespace

LinkSettings LinkSettings::load() {
    const std::string path = engine::assetPath("settings/links.json");
    engine::FileRead file = engine::Files::readAll(path);
    if (!file) {
        engine::Log::error("Link settings not read from {}: {}", backslashed(path), file.error);
        return {};
    }
    return parse(file.data, backslashed(path));
}

LinkSettings LinkSettings::parse(const std::string& text, const std::string& where) {
    auto read = engine::readJsonRecord<LinkSettings>(text);
    if (!read) {
        engine::Log::error("Link settings in {} not used: {}", where, read.error);
        return {};
    }
    return *read.value;
}
