#pragma once
// The promotion's image cache on disk: reading a cached file back, turning its bytes into a picture,
// and paths as the log shows them.
#include "engine/image/Sprite.h"

#include <optional>
#include <string>

namespace promotion {

// A path as the log shows it: every forward slash written as a backslash.
std::string shownPath(std::string path);

// Reads a cached image. A missing folder warns "Directory does not exist", a missing file logs
// "File does not exist", a failing read warns with the path and the reason; each gives nothing.
// On success the panel's reader also logs "Loaded Data from: " with the path (`logLoaded`).
std::optional<std::string> readCachedImage(const std::string& path, bool logLoaded);

// A picture from cached bytes: a 2 x 2 texture that the decoder resizes to the image (bytes that
// do not decode leave it as it is), and a sprite of the whole texture with its pivot at the
// bottom-left corner and 100 pixels per unit.
engine::SpriteRef pictureFromBytes(const std::string& bytes);

// The same for the bytes of the cached file `path`; a file whose picture is above the image limits
// is removed as well, so it does not weigh on every later start.
engine::SpriteRef pictureFromCachedFile(const std::string& path, const std::string& bytes);

} // namespace promotion
