#pragma once
// A store picture of a cooked gun: the model in its bind pose, seen three-quarter from its right side
// and a little above (muzzle to the right), lit by a soft warm key light, a cool fill and a rim light,
// on a transparent background. Drawn by a small depth-buffered software rasteriser, supersampled,
// so it needs no display or graphics device at build time and gives the same pixels on every machine.
#include "engine/anim/Model.h"

#include <cstdint>
#include <vector>

namespace gunpictures {

// Rows from the top, 4 bytes a pixel, alpha not premultiplied; the gun fills the frame less a margin.
std::vector<uint8_t> renderGunPicture(const engine::ModelData& model, int width, int height);

} // namespace gunpictures
