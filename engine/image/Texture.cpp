/*
 * Keeps RGBA pixels in memory and makes them as late as it can. A deferred texture holds a source
 * function; pixel and encodePng call makePixels while that source is set, which runs it once and
 * drops it. Image bytes go through decode, which checks the header before SDL_image unpacks
 * anything, and loadImage passes the result to setPixels, the one place here that raises the
 * version. fromAsset joins these: it reads the file at once, defers the decoding and shares live
 * textures by path.
 */
#include "engine/image/Texture.h"

#include "engine/core/Log.h"
#include "engine/image/ImageSize.h"
#include "engine/scene/Assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace engine {

void (*Texture::releaseDevice)(Texture&) = nullptr;

Texture::Texture(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
}

// pixels_ stays empty here, so whatever touches it must test source_ first and call makePixels.
Texture::Texture(Deferred, int width, int height, PixelSource source) : source_(std::move(source)) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, PixelSource source) {
    return std::make_shared<Texture>(Deferred{}, width, height, std::move(source));
}

// Callers check source_ first, as calling an empty function would throw. It is const because
// reading triggers it, and version_ stays as it was.
void Texture::makePixels() const {
    // Taking the source out before running it means it runs once, and what it captured, such as a
    // file's bytes, is freed on return.
    PixelSource source = std::move(source_);
    source_ = nullptr;
    std::vector<uint8_t> made = source();
    // The size was already given out, so a result of any other length, including an empty one for
    // failure, becomes white at the promised size.
    if (made.size() == static_cast<size_t>(width_) * height_ * 4)
        pixels_ = std::move(made);
    else
        pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
}

Texture::~Texture() {
    if (deviceId && releaseDevice) releaseDevice(*this);
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> t = create(1, 1);
    return t;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    // A mismatch is ignored without a message: 2 x 3 pixels need exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
    // A source still waiting would overwrite these pixels at the next read.
    source_ = nullptr;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

uint32_t Texture::pixel(int x, int y) const {
    // Outside the image the answer is 0, and a pending texture is not decoded for it.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (source_) makePixels();
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Opaque red comes back
    // as 0xFF0000FF.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

namespace {
// RGBA pixels of PNG or JPEG bytes and their size; nothing, with a warning, when they do not decode.
bool decode(std::span<const uint8_t> bytes, std::vector<uint8_t>& out, int& w, int& h) {
    if (bytes.empty()) {
        Log::warning("Image not decoded: no data");
        return false;
    }
    // The header's size first: a few hundred kilobytes can describe gigabytes of pixels.
    if (const std::string refused = imageRefusal(bytes); !refused.empty()) {
        Log::warning("Image not decoded: {}", refused);
        return false;
    }
    // The stream reads the caller's bytes in place. The 1 passed to IMG_Load_RW makes it close the
    // stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        Log::warning("Image not decoded: {}", IMG_GetError());
        return false;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A in memory on any processor.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        Log::warning("Image not decoded: {}", SDL_GetError());
        return false;
    }
    out.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    w = rgba->w;
    h = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}
} // namespace

bool Texture::loadImage(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    // Decoding into locals leaves the texture untouched on failure.
    if (!decode(bytes, out, w, h)) return false;
    setPixels(w, h, std::move(out));
    return true;
}

namespace {
// Collects what SDL_image writes into a growing string.
struct PngSink {
    // SDL expects the number of items written, not bytes, so returning count reports full success.
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
        out->append(static_cast<const char*>(data), size * count);
        return count;
    }
    // Frees only the stream; the string belongs to encodePng.
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};
} // namespace

std::string Texture::encodePng() const {
    if (width_ <= 0 || height_ <= 0) return {};
    if (source_) makePixels();
    // The surface borrows pixels_ without copying, and freeing it leaves them alone. Saving only
    // reads, which is why the const_cast is acceptable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                                        32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return {};
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = &PngSink::write;
    rw->close = &PngSink::close;
    rw->hidden.unknown.data1 = &out;
    const bool ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok) return {};
    return out;
}

std::shared_ptr<Texture> Texture::fromAsset(const std::string& relativePath) {
    // Weak pointers, so the cache keeps no texture alive; an expired entry is loaded again and
    // replaced.
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    if (auto it = cache.find(relativePath); it != cache.end())
        if (auto t = it->second.lock()) return t;
    const std::string path = assetPath(relativePath);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warning("Image file not found: {}", relativePath);
        return nullptr;
    }
    // The whole file in one read (a folder or other non-file reads as empty).
    std::error_code ec;
    const auto length = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    std::vector<uint8_t> bytes(ec ? 0 : static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    // Refused at once (not an image, above the limits) as a decode would refuse it; otherwise
    // decoded when first read.
    if (const std::string refused = imageRefusal(bytes); !refused.empty()) {
        Log::warning("Image not decoded: {}", refused);
        return nullptr;
    }
    std::shared_ptr<Texture> t;
    if (const auto size = readImageSize(bytes)) {
        // The function owns the file's bytes until the first read, and copies the path because the
        // argument will be gone by then.
        t = deferred(size->width, size->height, [bytes = std::move(bytes), size, relativePath] {
            std::vector<uint8_t> out;
            int w = 0, h = 0;
            if (!decode(bytes, out, w, h)) return std::vector<uint8_t>{};
            if (w != size->width || h != size->height) {
                Log::warning("Image not decoded: {} is {} x {}, not {} x {} as its header says", relativePath, w,
                             h, size->width, size->height);
                return std::vector<uint8_t>{};
            }
            return out;
        });
    } else {
        // Without a size from the header the image is decoded now; 2 x 2 is only a placeholder
        // that loadImage replaces.
        t = create(2, 2);
        if (!t->loadImage(bytes)) return nullptr;
    }
    t->setName(relativePath);
    // Failures returned earlier, so they are not remembered and a later call tries the file again.
    cache[relativePath] = t;
    return t;
}

} // namespace engine
