#pragma once
// Where the game's data lives: scene files under scenes/, templates under scenes/templates/, and
// other asset files (audio, images, meshes) under assets/.
#include <string>
#include <string_view>

namespace engine {

std::string assetsRoot();
std::string scenePath(std::string_view sceneName);
std::string templatePath(std::string_view templateName);
std::string assetPath(std::string_view relative);

} // namespace engine
