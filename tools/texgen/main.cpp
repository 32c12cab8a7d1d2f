// granite-texgen DIR: writes every game texture as DIR/NAME.png (256 x 256, tileable).
#include "engine/image/PngWriter.h"
#include "tools/texgen/Textures.h"

#include <filesystem>
#include <iostream>

// Returns 2 for a wrong argument count, before touching the disk, 1 if at least one write failed,
// and 0 otherwise. A failed write is only counted, so the remaining textures are still attempted.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: granite-texgen OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const auto& recipe : texgen::textureRecipes()) {
        const texgen::Image img = recipe.make();
        if (!engine::writePng((dir / (recipe.name + ".png")).string(), img.size(), img.size(), img.rgba()))
            ++failed;
    }
    return failed ? 1 : 0;
}
