#include "engine/scene/Assets.h"

#include "engine/core/Runtime.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#ifndef GSA_DATA_FROM_EXECUTABLE
#define GSA_DATA_FROM_EXECUTABLE "../share/granite-squad"
#endif

namespace engine {

std::string dataBesideProgram() {
    static const std::string dir = [] {
        std::filesystem::path base = ".";
        if (char* p = SDL_GetBasePath()) {
            base = p;
            SDL_free(p);
        }
        return (base / GSA_DATA_FROM_EXECUTABLE).lexically_normal().string();
    }();
    return dir;
}

std::string assetsRoot() {
    if (Runtime::exists() && !Runtime::current().options().assetsDir.empty())
        return Runtime::current().options().assetsDir;
    if (const char* env = std::getenv("GSA_ASSETS"); env && *env) return env;
    return dataBesideProgram();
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
