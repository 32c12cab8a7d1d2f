#pragma once
// A texture: RGBA pixels kept in memory and uploaded to the graphics device by the renderer when it
// first draws them (or when they change). Textures are shared: sprites, materials and pictures hold
// them by shared pointer.
#include <cstdint>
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
    // A texture decoded from an image file under assets/ (cached by path); null, with a warning in the
    // log, when the file is missing or does not decode.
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
    const std::vector<uint8_t>& pixels() const { return pixels_; }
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

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    std::string name_;
};

} // namespace engine
