// granite-gunpictures MODEL_DIR PICTURE_DIR NAME=MODEL...: draws each cooked gun MODEL_DIR/MODEL.gsm
// as the store's picture PICTURE_DIR/NAME.png.
#include "engine/anim/ModelFile.h"
#include "engine/image/PngWriter.h"
#include "tools/gunpictures/GunPicture.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Wide enough for the store's picture slot at three device pixels a point.
constexpr int kWidth = 1440, kHeight = 480;

} // namespace

// Draws the arguments in order and reports by exit code: 2 for a malformed command line, 1 when
// one or more guns failed, 0 when all were drawn. A gun that fails is counted and skipped, so the
// rest still get their pictures.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: granite-gunpictures MODEL_DIR PICTURE_DIR NAME=MODEL...\n";
        return 2;
    }
    const std::filesystem::path models = argv[1], pictures = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(pictures, ec);
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        // Split at the first '=', so "shop=rifle" reads MODEL_DIR/rifle.gsm and writes
        // PICTURE_DIR/shop.png. An argument without '=' stops the run at once; pictures already
        // drawn stay on disk.
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            std::cerr << "granite-gunpictures: expected NAME=MODEL, got " << pair << "\n";
            return 2;
        }
        const auto source = models / (pair.substr(eq + 1) + ".gsm");
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::ModelData model;
        // The iterators read the stream's buffer directly and leave its state flags alone, so
        // testing `in` after the read still tells whether the file opened.
        const std::string fault = in ? engine::readModelFile(bytes, model) : "cannot be read";
        // renderGunPicture takes lods.front() unchecked, so a model without one must stop here.
        if (!fault.empty() || model.lods.empty()) {
            std::cerr << "granite-gunpictures: " << source.string() << ": "
                      << (fault.empty() ? "no triangles" : fault) << "\n";
            ++failed;
            continue;
        }
        const auto file = (pictures / (pair.substr(0, eq) + ".png")).string();
        if (!engine::writePng(file, kWidth, kHeight, gunpictures::renderGunPicture(model, kWidth, kHeight))) {
            std::cerr << "granite-gunpictures: cannot write " << file << "\n";
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
