// granite-promoart FOLDER: paints the artwork of three sample games of the makers (an icon and both
// feature graphics each) as PNG files, for the local promotion server (tools/promotion/).
//   FOLDER/<id>/icon.png, FOLDER/<id>/fg_l.png, FOLDER/<id>/fg_p.png
#include "game/promotion/PromotionArt.h"

#include "engine/files/Files.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// `id` becomes the name of the game's folder, so it has to be unique and usable as a path.
struct SampleGame {
    const char* id;
    promotion::ArtTitle title;
};

// Takes the canvas by value because turning it into a texture uses it up; callers pass a freshly
// painted one. Returns false after printing the reason.
bool write(const std::filesystem::path& file, promotion::ArtworkCanvas canvas) {
    const std::string png = std::move(canvas).texture(file.filename().string().c_str())->encodePng();
    const auto result = engine::Files::writeAll(file.string(), png);
    // An empty string means the encoding failed, and that message goes before any error from
    // writing.
    if (png.empty() || !result) {
        std::fprintf(stderr, "granite-promoart: %s: %s\n", file.string().c_str(),
                     png.empty() ? "could not encode" : result.error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: granite-promoart FOLDER\n");
        return 2;
    }
    const SampleGame games[] = {
        {"iron-outpost", {"IRON", "OUTPOST", "HOLD THE LINE", "DEFEND THE BASE", {0.36f, 0.74f, 0.40f}}},
        {"sky-striker", {"SKY", "STRIKER", "AIR COMBAT", "TAKE TO THE SKIES", {0.30f, 0.60f, 0.95f}}},
        {"night-raid", {"NIGHT", "RAID", "STEALTH OPS", "STRIKE AFTER DARK", {0.85f, 0.27f, 0.30f}}},
    };
    bool ok = true;
    for (const auto& g : games) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / g.id;
        // Without its folder none of the game's files could be written, so the run stops here,
        // leaving out the games that follow.
        if (auto made = engine::Files::createDirectories(folder.string()); !made) {
            std::fprintf(stderr, "granite-promoart: %s\n", made.error.c_str());
            return 1;
        }
        // &= always calls write(), even when ok is already false, so one failed file does not keep
        // the others from being painted; && would skip them.
        ok &= write(folder / "icon.png", promotion::paintIcon(g.title));
        ok &= write(folder / "fg_l.png", promotion::paintFeatureGraphic(1024, 500, g.title));
        ok &= write(folder / "fg_p.png", promotion::paintFeatureGraphic(500, 1024, g.title));
    }
    return ok ? 0 : 1;
}
