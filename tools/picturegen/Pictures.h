#pragma once
// The game's pictures, each painted by a recipe: the splash art and menu backdrop, interface pieces
// (button, panel, coin, lock), the mission-set cards, a picture for each mission of both sets, and
// the game's icons (desktop sizes, and the browser game's installed ones). The store's gun pictures
// are drawn from the gun models by tools/gunpictures.
#include "tools/picturegen/Painter.h"

#include <functional>
#include <string>
#include <vector>

namespace picturegen {

struct PictureRecipe {
    std::string name; // file name without ".png"
    int width, height;
    std::function<void(Canvas&)> paint;
};

const std::vector<PictureRecipe>& pictureRecipes();

} // namespace picturegen
