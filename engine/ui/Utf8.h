#pragma once
// Splitting a text into its characters, for labels that type a text out one character at a time.
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// The characters of a UTF-8 text, each as its bytes. A byte that starts no character stands alone,
// and a character cut short by the end of the text keeps the bytes that are there.
std::vector<std::string> utf8Characters(std::string_view text);

} // namespace engine::ui
