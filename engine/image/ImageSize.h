#pragma once
// The size of a PNG or JPEG image read from its header, before anything is decoded, and the limit
// every decode is held to: a small file can describe a picture of gigabytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ImageSize {
    int width = 0, height = 0;
};

// Images larger than this on either side, or taking more than `maxImageBytes` decoded, are refused.
inline constexpr int maxImageSide = 4096;
inline constexpr uint64_t maxImageBytes = 64ull * 1024 * 1024;

// The width and height a PNG (IHDR) or JPEG (first start-of-frame) header declares; none for bytes
// that are neither or whose header is cut short.
std::optional<ImageSize> readImageSize(std::span<const uint8_t> bytes);

// Why these bytes are not to be decoded (not a PNG or JPEG, a size the header does not give, or
// above the limits), or empty when they may be.
// `tooLarge` tells a refusal for the size apart from bytes that are no image at all.
std::string imageRefusal(std::span<const uint8_t> bytes, bool* tooLarge = nullptr);

} // namespace engine
