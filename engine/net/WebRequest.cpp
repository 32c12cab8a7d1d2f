// What both download backends share: starting a request, its callback, and the download system's
// place among the systems. The transfers themselves are WebDownloadsDesktop.cpp (curl) and
// WebDownloadsBrowser.cpp (the browser's fetch).
#include "engine/net/WebDownloads.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

void WebDownloads::callBack(const std::shared_ptr<WebRequest>& request) {
    if (std::find(callbacksDue_.begin(), callbacksDue_.end(), request) == callbacksDue_.end())
        callbacksDue_.push_back(request);
}

void WebDownloads::runDueCallbacks() {
    if (callbacksDue_.empty()) return;
    // A callback may start another download or ask for another callback: those wait for the next pump.
    auto due = std::move(callbacksDue_);
    callbacksDue_.clear();
    for (auto& req : due) {
        auto done = std::move(req->onDone_);
        req->onDone_ = nullptr;
        done(*req); // skipped when its owner is gone
    }
}

void WebRequest::whenDone(Callback<void(const WebRequest&)> done) {
    onDone_ = std::move(done);
    if (!done_ || !onDone_) return;
    WebDownloads* system = Runtime::exists() ? Runtime::current().system<WebDownloads>() : nullptr;
    if (system) system->callBack(shared_from_this());
}

WebOptions WebRequest::defaultOptions() {
    WebDownloads* system = Runtime::exists() ? Runtime::current().system<WebDownloads>() : nullptr;
    return system ? system->defaults() : WebOptions{};
}

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url) {
    return get(url, defaultOptions());
}

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, const WebOptions& options) {
    auto req = std::make_shared<WebRequest>(url, options);
    WebDownloads* system = Runtime::exists() ? Runtime::current().system<WebDownloads>() : nullptr;
    if (!system) {
        req->error_ = "Web downloads are not running";
        req->done_ = true;
        return req;
    }
    system->enqueue(req);
    return req;
}

GSA_REGISTER_SYSTEM(WebDownloads, 50);

} // namespace engine
