/*
 * Reads cached image files and turns their bytes into sprites; both the panel and the full-screen
 * promotion go through readCachedImage and then pictureFromCachedFile.
 */
#include "game/promotion/ImageCache.h"

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/image/ImageSize.h"

#include <algorithm>
#include <filesystem>

namespace promotion {

std::string shownPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::optional<std::string> readCachedImage(const std::string& path, bool logLoaded) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    if (!engine::Files::isDirectory(folder.empty() ? "." : folder)) {
        engine::Log::warning("Directory does not exist");
        return std::nullopt;
    }
    if (!engine::Files::isFile(path)) {
        engine::Log::info("File does not exist");
        return std::nullopt;
    }
    auto read = engine::Files::readAll(path);
    if (!read) {
        engine::Log::warning("Failed To Load Data from: {}", shownPath(path));
        engine::Log::warning("Error: {}", read.error);
        return std::nullopt;
    }
    if (logLoaded) engine::Log::info("Loaded Data from: {}", shownPath(path));
    // The move is spelled out because a member of a local is not moved implicitly on return.
    return std::move(read.data);
}

engine::SpriteRef pictureFromBytes(const std::string& bytes) {
    auto texture = engine::Texture::create(2, 2);
    texture->loadImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // The size is read after loadImage, since decoding changes the texture from its initial 2 x 2.
    return engine::Sprite::create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0, 0},
        100);
}

engine::SpriteRef pictureFromCachedFile(const std::string& path, const std::string& bytes) {
    bool tooLarge = false;
    // Only the tooLarge flag matters here; the returned refusal is not used.
    engine::imageRefusal(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                         &tooLarge);
    if (tooLarge) {
        // With an error code, a failed removal does not throw and the picture is still built
        // below.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        engine::Log::warning("Removed cached image {}: too large to show", shownPath(path));
    }
    return pictureFromBytes(bytes);
}

} // namespace promotion
