#pragma once
// Where the game's data lives: scene files under scenes/, templates under scenes/templates/, and
// other asset files (audio, images, meshes) under assets/.
#include <string>
#include <string_view>

namespace engine {

// The folder holding scenes/ and assets/: --assets-dir, else $GSA_ASSETS, else the game's data
// folder beside its executable (share/granite-squad next to bin/, in the build tree as installed).
std::string assetsRoot();
// The same without a copy, for callers that ask every frame; valid until the options change.
std::string_view assetsRootView();
std::string dataBesideProgram();
std::string scenePath(std::string_view sceneName);
std::string templatePath(std::string_view templateName);
std::string assetPath(std::string_view relative);

} // namespace engine
