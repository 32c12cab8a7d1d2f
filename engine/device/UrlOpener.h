#pragma once
// Hands a web address to the platform's handler: a program on the desktop (xdg-open unless
// --url-opener names another), a new browser tab in the browser build. Fire and forget.
#include <string>

namespace engine {

// `program` empty: the platform's default handler. A failure is logged, never thrown.
bool openWithUrlOpener(const std::string& program, const std::string& url);
// Collects openers that have finished (desktop programs); cheap when there are none.
void reapUrlOpeners();

} // namespace engine
