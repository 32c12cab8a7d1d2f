#pragma once
// A texture: RGBA pixels kept in memory and uploaded to the graphics device by the renderer when it
// first draws them (or when they change). Textures are shared: sprites, materials and pictures hold
// them by shared pointer. A texture from an image file, or painted in code, knows its size at once
// and makes its pixels only when something first reads them, so a run that never draws (headless)
// never decodes or paints them.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    // A texture of the given size, filled opaque white.
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(int width, int height) {
        return std::make_shared<Texture>(width, height);
    }
    // A texture of a known size whose pixels `source` makes when they are first read: width * height
    // RGBA pixels, or none when it fails (the texture is then opaque white).
    using PixelSource = std::function<std::vector<uint8_t>()>;
    static std::shared_ptr<Texture> deferred(int width, int height, PixelSource source);

    // A texture from an image file under assets/ (cached by path), decoded when its pixels are first
    // read; null, with a warning in the log, when the file is missing, is no PNG or JPEG image or is
    // above the image limits (a file whose header reads but whose picture does not decode is logged
    // when first read, and shows white).
    static std::shared_ptr<Texture> fromAsset(const std::string& relativePath);
    // The shared 1 x 1 white texture that untextured elements draw with.
    static const std::shared_ptr<Texture>& white();

    // Decodes JPEG or PNG bytes into this texture, which takes the image's size. Bytes that do not
    // decode, or whose header declares more than the image limits (engine/image/ImageSize.h), leave
    // the texture as it was; the result is false and a warning is logged.
    bool loadImage(std::span<const uint8_t> bytes);
    bool loadImage(const std::vector<uint8_t>& bytes) { return loadImage(std::span<const uint8_t>(bytes)); }

    // The pixels as PNG file bytes; empty when they cannot be encoded.
    std::string encodePng() const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, 4 bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& pixels() const {
        if (source_) makePixels();
        return pixels_;
    }
    // The pixels are still to be made (decoded or painted).
    bool pending() const { return static_cast<bool>(source_); }
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    uint32_t pixel(int x, int y) const; // 0xRRGGBBAA
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Changes each time the pixels change, so the renderer knows when to upload again.
    uint64_t version() const { return version_; }

    // The device texture the renderer made for this one (0: none yet); released with the texture.
    unsigned deviceId = 0;
    uint64_t deviceVersion = 0;
    // Set by the renderer while a device context exists: frees a device texture.
    static void (*releaseDevice)(Texture& texture);

    struct Deferred {};
    Texture(Deferred, int width, int height, PixelSource source);

  private:
    void makePixels() const;

    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable PixelSource source_;
    uint64_t version_ = 1;
    std::string name_;
};

} // namespace engine
