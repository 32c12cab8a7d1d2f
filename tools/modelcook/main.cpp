// granite-modelcook: cooks glTF models into the game's model files.
//   granite-modelcook OUT_DIR MODEL.glb...
//   granite-modelcook --info MODEL.gsm...   (bones, triangles per level, clips and size of cooked files)
// Each MODEL.glb (with MODEL.events.json beside it, when there is one) becomes OUT_DIR/MODEL.gsm:
// levels of detail, vertex order for the device's caches, clips sampled at 30 frames a second.
#include "engine/anim/ModelFile.h"
#include "engine/files/Files.h"
#include "tools/modelcook/GltfImport.h"
#include "tools/modelcook/Lods.h"
#include "tools/modelcook/Sidecar.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

int info(int argc, char** argv) {
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const engine::FileRead file = engine::Files::readAll(argv[i]);
        engine::ModelData m;
        const std::string why = file ? engine::readModelFile(file.data, m) : file.error;
        if (!why.empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], why.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: %zu bytes, %zu vertices, %zu bones, %zu clips, triangles", m.name.c_str(), file.data.size(),
                    m.vertices.size(), m.skeleton.bones.size(), m.clips.size());
        for (const engine::ModelLod& l : m.lods)
            std::printf(" %zu (from %g m)", l.indices.size() / 3, static_cast<double>(l.distance));
        std::printf("\n");
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--info") return info(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: granite-modelcook OUT_DIR MODEL.glb...\n");
        return 2;
    }
    const fs::path outDir = argv[1];
    if (auto made = engine::Files::createDirectories(outDir.string()); !made) {
        std::fprintf(stderr, "granite-modelcook: %s: %s\n", outDir.c_str(), made.error.c_str());
        return 1;
    }
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path source = argv[i];
        const std::string name = source.stem().string();
        engine::ModelData model;
        model.name = name;
        std::string why = cook::importGltf(source.string(), 30, model);
        const fs::path events = source.parent_path() / (name + ".events.json");
        if (why.empty() && fs::exists(events)) {
            const engine::FileRead text = engine::Files::readAll(events.string());
            why = text ? cook::applySidecar(text.data, model) : text.error;
            if (!why.empty()) why = events.filename().string() + ": " + why;
        }
        if (why.empty()) {
            // Halves by 12 m, a fifth by 30 m: a body there covers a few dozen pixels of a phone.
            cook::buildLods(model, {{0.5f, 12}, {0.2f, 30}});
            const std::string bytes = engine::writeModelFile(model);
            // The file read back must be what was meant, or the game would refuse it.
            engine::ModelData check;
            why = engine::readModelFile(bytes, check);
            if (why.empty()) {
                const auto written = engine::Files::writeAll((outDir / (name + ".gsm")).string(), bytes);
                why = written.error;
            }
        }
        if (!why.empty()) {
            std::fprintf(stderr, "granite-modelcook: %s: %s\n", source.c_str(), why.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
