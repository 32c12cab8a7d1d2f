// Downloads in the browser: each request is one fetch of the browser's, which follows redirects,
// verifies certificates and keeps to the page's cross-origin rules itself. The browser calls back
// between frames; the transfer is marked done in the next frame's download step, as on the desktop.
#include "engine/net/WebDownloads.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace engine {

namespace {

bool isWebScheme(const std::string& url) {
    auto starts = [&](const char* scheme) { return url.rfind(scheme, 0) == 0; };
    return starts("http://") || starts("https://");
}

} // namespace

struct WebDownloads::Transfer {
    std::shared_ptr<WebRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false;
    bool failed = false;

    // Runs in the browser's event loop when the fetch ends: keeps the body and status for pump().
    void end(emscripten_fetch_t* f, bool fetchFailed) {
        WebRequest& req = *request;
        req.status_ = f->status;
        if (f->numBytes > req.options_.maxBytes)
            req.tooLarge_ = true;
        else if (f->data && f->numBytes > 0)
            req.body_.assign(f->data, static_cast<size_t>(f->numBytes));
        failed = fetchFailed;
        ended = true;
        fetch = nullptr;
        emscripten_fetch_close(f);
    }
};

WebDownloads::WebDownloads(Runtime&) {}

WebDownloads::~WebDownloads() {
    cancelWaiting();
    for (auto& [handle, transfer] : transfers_) {
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch); // aborts it; no callback follows
        transfer->request->error_ = "Download cancelled: the game is closing";
        transfer->request->done_ = true;
    }
    transfers_.clear();
}

void WebDownloads::start(const std::shared_ptr<WebRequest>& request) {
    if (!isWebScheme(request->url())) {
        request->error_ = "Only http and https addresses are downloaded";
        request->done_ = true;
        return;
    }
    // The browser follows redirects itself (a page served over https never loads plain http).
    if (request->options().httpsOnly && request->url().rfind("https://", 0) != 0) {
        request->error_ = "Only https addresses are downloaded here";
        request->done_ = true;
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const double total = request->options().totalTimeout;
    attr.timeoutMSecs = total <= 0 ? 0 : static_cast<unsigned long>(total * 1000 + 0.5);
    attr.userData = transfer.get();
    attr.onsuccess = [](emscripten_fetch_t* f) { static_cast<Transfer*>(f->userData)->end(f, false); };
    attr.onerror = [](emscripten_fetch_t* f) { static_cast<Transfer*>(f->userData)->end(f, true); };
    Transfer* raw = transfer.get();
    transfers_.emplace(raw, std::move(transfer));
    raw->fetch = emscripten_fetch(&attr, request->url().c_str());
    if (!raw->fetch && !raw->ended) {
        transfers_.erase(raw);
        request->error_ = "Download could not be started";
        request->done_ = true;
    }
}

void WebDownloads::pump() {
    startWaiting();
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second->ended) {
            finish(it->first, it->second->failed ? 1 : 0);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    startWaiting();
    runDueCallbacks();
}

void WebDownloads::finish(void* handle, int failed) {
    Transfer& transfer = *transfers_.at(handle);
    WebRequest& req = *transfer.request;
    if (req.tooLarge_)
        req.error_ = fmt::format("Response larger than {} bytes", req.options().maxBytes);
    else if (req.status_ >= 400)
        req.error_ = fmt::format("The server answered with status {}", req.status_);
    else if (failed || req.status_ == 0)
        // The browser tells a page no more: the server is unreachable, timed out, or did not allow
        // this page's origin.
        req.error_ = "The download failed (no answer, or the server does not allow this page)";
    req.done_ = true;
    if (req.onDone_) callBack(transfer.request);
}

size_t WebDownloads::receive(char*, size_t, size_t, void*) {
    return 0;
}

} // namespace engine
