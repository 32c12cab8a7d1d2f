#pragma once
// The size of a PNG or JPEG image read from its header alone, without decoding the picture.
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Nothing when the bytes are neither a PNG nor a JPEG, or end before the size.
std::optional<ImageSize> readImageSize(std::span<const uint8_t> bytes);

} // namespace engine
