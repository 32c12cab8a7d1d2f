/*
 * Cuts a text into characters by the length each lead byte announces, without checking the bytes
 * that follow it.
 */
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace engine::ui {

std::vector<std::string> utf8Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits give the length: 0xC3 >> 5 is 6, so two bytes; a stray 0x80 counts as one.
        size_t len = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
        len = std::min(len, text.size() - i);
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace engine::ui
