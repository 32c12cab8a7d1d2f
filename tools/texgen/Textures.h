#pragma once
// The game's surface textures: ground, walls, crates, metal and uniform camouflage.
#include "tools/texgen/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace texgen {

struct TextureRecipe {
    std::string name;
    std::function<Image()> make;
};

const std::vector<TextureRecipe>& textureRecipes();

} // namespace texgen
