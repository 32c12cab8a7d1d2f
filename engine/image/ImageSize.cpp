/*
 * Finds the width and height a PNG or JPEG declares and decides from them whether it may be
 * decoded, before memory is spent on its pixels. imageRefusal asks readImageSize, which tries PNG
 * first and then JPEG; each parser gives up with nullopt when the bytes do not fit its format or
 * end too soon.
 */
#include "engine/image/ImageSize.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

// The bytes 00 00 01 00 give 256. There is no bounds check here: callers make sure that at + n
// lies within the span.
uint32_t bigEndian(std::span<const uint8_t> b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::optional<ImageSize> pngSize(std::span<const uint8_t> b) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    static constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 is 8 bytes of signature, 4 of length, 4 of type and 4 each for width and height.
    if (b.size() < 24 || !std::equal(std::begin(signature), std::end(signature), b.begin())) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(b.data()) + 12, 4) != "IHDR") return std::nullopt;
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    // Larger values would not fit an int; the clamped size is still far above the limits, so it is
    // refused as too large.
    if (w > 0x7fffffff || h > 0x7fffffff) return ImageSize{0x7fffffff, 0x7fffffff};
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the JPEG's marker segments to the first start-of-frame (SOF0 to SOF15 but DHT, JPG, DAC).
std::optional<ImageSize> jpegSize(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt; // end, or scan data before a frame
        const uint32_t length = bigEndian(b, at + 2, 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // The size ends 9 bytes after the marker's start: marker 2, length 2, precision 1,
            // height 2, width 2. Without the marker that makes 7.
            if (at + 9 > b.size() || length < 7) return std::nullopt;
            const int h = static_cast<int>(bigEndian(b, at + 5, 2)), w = static_cast<int>(bigEndian(b, at + 7, 2));
            return ImageSize{w, h};
        }
        // A segment at 2 with length 16 puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageSize> readImageSize(std::span<const uint8_t> bytes) {
    if (auto s = pngSize(bytes)) return s;
    return jpegSize(bytes);
}

std::string imageRefusal(std::span<const uint8_t> bytes, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    const auto size = readImageSize(bytes);
    if (!size) return "not a PNG or JPEG image with a readable size";
    if (size->width <= 0 || size->height <= 0) return "the image declares no pixels";
    // Widened before multiplying: even two clamped sides times 4 stay below 2^64. 4096 x 4096
    // gives exactly 64 MiB and passes.
    const uint64_t decoded = static_cast<uint64_t>(size->width) * static_cast<uint64_t>(size->height) * 4;
    if (size->width > maxImageSide || size->height > maxImageSide || decoded > maxImageBytes) {
        if (tooLarge) *tooLarge = true;
        return std::to_string(size->width) + " x " + std::to_string(size->height) + " pixels is above the " +
               std::to_string(maxImageSide) + " x " + std::to_string(maxImageSide) + " limit";
    }
    return {};
}

} // namespace engine
