/*
 * Works out the one data folder and builds scene, template and asset paths beneath it. Each call
 * takes the running Runtime's assetsDir option if it is set, else the GSA_ASSETS variable, else a
 * folder derived from the executable. The last two are computed once into static strings, so views
 * of them last; a view of the option lasts as long as the option's own string.
 */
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
        // Folds ".." by text alone, without looking at the disk: /opt/game/bin/ with the default
        // above becomes /opt/game/share/granite-squad.
        return (base / GSA_DATA_FROM_EXECUTABLE).lexically_normal().string();
    }();
    return dir;
}

namespace {
// $GSA_ASSETS, read once: the environment a game runs in is fixed for its process.
const std::string& assetsFromEnvironment() {
    static const std::string dir = [] {
        const char* env = std::getenv("GSA_ASSETS");
        return std::string(env ? env : "");
    }();
    return dir;
}
const std::string& programData() {
    static const std::string dir = dataBesideProgram();
    return dir;
}
} // namespace

std::string_view assetsRootView() {
    if (Runtime::exists() && !Runtime::current().options().assetsDir.empty())
        return Runtime::current().options().assetsDir;
    if (const std::string& env = assetsFromEnvironment(); !env.empty()) return env;
    return programData();
}

std::string assetsRoot() {
    return std::string(assetsRootView());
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
