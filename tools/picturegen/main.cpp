// granite-picturegen DIR: paints every picture of the game as DIR/NAME.png.
#include "engine/image/PngWriter.h"
#include "tools/picturegen/Pictures.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: granite-picturegen OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code this call does not throw, so a failure here does not end the run.
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const auto& recipe : picturegen::pictureRecipes()) {
        picturegen::Canvas canvas(recipe.width, recipe.height);
        recipe.paint(canvas);
        const auto file = (dir / (recipe.name + ".png")).string();
        // A failed picture is reported and counted, and the loop goes on, so one run names every
        // file that could not be written; the count only decides the exit code.
        if (!engine::writePng(file, recipe.width, recipe.height, canvas.rgba())) {
            std::cerr << "granite-picturegen: cannot write " << file << "\n";
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
