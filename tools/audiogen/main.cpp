// granite-audiogen DIR: writes every game clip as DIR/NAME.wav (22050 Hz, mono, 16-bit).
#include "engine/audio/WavWriter.h"
#include "tools/audiogen/Clips.h"

#include <filesystem>
#include <iostream>

// Renders every recipe in turn, fades its last 10 ms and writes it as a WAV file. A failed write
// is reported and counted but does not stop the rest. The exit code is 2 for wrong usage, 1 if a
// write failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: granite-audiogen OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const auto& recipe : audiogen::clipRecipes()) {
        const auto file = (dir / (recipe.name + ".wav")).string();
        audiogen::Buffer samples = recipe.make();
        audiogen::fadeTail(samples, 0.01);
        if (!engine::writeWav(file, samples, audiogen::kRate)) {
            std::cerr << "granite-audiogen: cannot write " << file << "\n";
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
