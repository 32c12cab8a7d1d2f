#include "engine/image/ImageSize.h"

namespace engine {

namespace {
uint32_t bigEndian(std::span<const uint8_t> b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::optional<ImageSize> pngSize(std::span<const uint8_t> b) {
    // Signature, then the first chunk, IHDR: length, type, width, height.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24) return std::nullopt;
    for (size_t i = 0; i < 8; ++i)
        if (b[i] != kSignature[i]) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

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
        at += 2;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue; // no length follows
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;            // image data before a frame
        const size_t length = bigEndian(b, at, 2);
        if (length < 2) return std::nullopt;
        // Start of frame (baseline, progressive, lossless...): precision, height, width.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 7 > b.size()) return std::nullopt;
            const int h = static_cast<int>(bigEndian(b, at + 3, 2)), w = static_cast<int>(bigEndian(b, at + 5, 2));
            if (w == 0 || h == 0) return std::nullopt;
            return ImageSize{w, h};
        }
        at += length;
    }
    return std::nullopt;
}
} // namespace

std::optional<ImageSize> readImageSize(std::span<const uint8_t> bytes) {
    if (auto s = pngSize(bytes)) return s;
    return jpegSize(bytes);
}

} // namespace engine
