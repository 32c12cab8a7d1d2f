#include "engine/scene/Assets.h"

#include "engine/core/Runtime.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string assetsRoot() {
    if (Runtime::exists() && !Runtime::current().options().assetsDir.empty())
        return Runtime::current().options().assetsDir;
    if (const char* env = std::getenv("GSA_ASSETS"); env && *env) return env;
    return GSA_SOURCE_ROOT;
}

std::string scenePath(std::string_view name) {
    return (std::filesystem::path(assetsRoot()) / "scenes" / (std::string(name) + ".json")).string();
}

std::string templatePath(std::string_view name) {
    return (std::filesystem::path(assetsRoot()) / "scenes" / "templates" / (std::string(name) + ".json"))
        .string();
}

std::string assetPath(std::string_view relative) {
    return (std::filesystem::path(assetsRoot()) / "assets" / std::string(relative)).string();
}

} // namespace engine
