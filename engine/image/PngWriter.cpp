#include "engine/image/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "pixel buffer does not match the size";
        return false;
    }
    // SDL only reads the pixels, whatever the constness of its signature.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

} // namespace engine
