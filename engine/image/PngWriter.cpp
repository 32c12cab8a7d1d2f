#include "engine/image/PngWriter.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::warning("PNG not written: {}: {} bytes for {} x {} pixels", file, rgba.size(), width, height);
        return false;
    }
    // A picture with no see-through pixel is written without its alpha channel: a quarter fewer
    // bytes to pack and to download, and the loader gives every picture an alpha of its own.
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    std::vector<uint8_t> rgb;
    if (opaque) {
        rgb.reserve(rgba.size() / 4 * 3);
        for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    SDL_Surface* s = opaque ? SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3,
                                                                 SDL_PIXELFORMAT_RGB24)
                            : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height,
                                                                 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) Log::warning("PNG not written: {}: {}", file, IMG_GetError());
    return ok;
}

} // namespace engine
