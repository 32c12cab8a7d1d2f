#include "engine/device/UrlOpener.h"

#include "engine/core/Log.h"

#include <emscripten.h>

namespace engine {

namespace {

// A new tab with no way back to the game's page; nothing when the browser is offline.
EM_JS(int, openInNewTab, (const char* url), {
    if (typeof navigator !== "undefined" && navigator.onLine === false) return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});

} // namespace

bool openWithUrlOpener(const std::string&, const std::string& url) {
    if (!openInNewTab(url.c_str())) {
        Log::warning("Could not open the address: the device is offline");
        return false;
    }
    return true;
}

void reapUrlOpeners() {}

} // namespace engine
