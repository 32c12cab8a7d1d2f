#pragma once
// The game's clips, each made from code by name.
#include "tools/audiogen/Synth.h"

#include <string>
#include <vector>

namespace audiogen {

struct ClipRecipe {
    std::string name; // file name without ".wav"
    Buffer (*make)();
};

const std::vector<ClipRecipe>& clipRecipes();

} // namespace audiogen
