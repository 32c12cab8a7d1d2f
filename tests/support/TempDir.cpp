/*
 * Creates a randomly named folder under the system's temporary directory, writes files below it
 * and deletes the whole tree on destruction.
 */
#include "support/TempDir.h"

#include <random>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() /
                ("gsa-test-" + std::to_string(rd()) + std::to_string(rd()));
        // create_directories returns false when the folder already exists, so a name clash draws
        // new numbers.
        if (std::filesystem::create_directories(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& content) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace testing_support
