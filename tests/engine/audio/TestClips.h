#pragma once
// Test clips: silent WAV files of a chosen length in a folder that is removed afterwards, and a
// runtime whose saved state and assets live there too.
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Runtime.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testclips {

class ClipFolder {
public:
    ClipFolder() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("gsa-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "assets" / "audio");
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "data");
    }
    ~ClipFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // A clip of `seconds` at 1000 Hz (so lengths come out exact), as an asset "audio/NAME.wav".
    engine::AudioClip clip(const std::string& name, double seconds) {
        const auto file = dir_ / "assets" / "audio" / (name + ".wav");
        engine::writeWav(file.string(), std::vector<float>(static_cast<size_t>(seconds * 1000 + 0.5), 0.0f), 1000);
        engine::AudioClip c;
        c.asset = "audio/" + name + ".wav";
        c.file = file.string();
        return c;
    }

    // Writes scenes/NAME.json with no objects.
    void emptyScene(const std::string& name) {
        std::ofstream(dir_ / "scenes" / (name + ".json")) << R"({"objects": []})";
    }

    engine::RuntimeOptions options() const {
        engine::RuntimeOptions o;
        o.dataDir = (dir_ / "data").string();
        o.assetsDir = dir_.string();
        return o;
    }

private:
    std::filesystem::path dir_;
};

} // namespace testclips
