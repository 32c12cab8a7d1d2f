#include "engine/net/WebDownloads.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace engine {

struct WebDownloads::Transfer {
    std::shared_ptr<WebRequest> request;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

long milliseconds(double seconds) {
    return seconds <= 0 ? 0 : static_cast<long>(seconds * 1000 + 0.5);
}

} // namespace

size_t WebDownloads::receive(char* data, size_t size, size_t count, void* transfer) {
    WebRequest& req = *static_cast<Transfer*>(transfer)->request;
    const size_t n = size * count;
    // Returning less than n aborts the transfer; bodies without a declared length end here.
    if (req.body_.size() + n > req.options_.maxBytes) {
        req.tooLarge_ = true;
        return 0;
    }
    req.body_.append(data, n);
    return n;
}

WebDownloads::WebDownloads(Runtime& rt) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    defaults_.caFile = rt.options().flag("web-ca-file");
}

WebDownloads::~WebDownloads() {
    cancelWaiting();
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        transfer->request->error_ = "Download cancelled: the game is closing";
        transfer->request->done_ = true;
    }
    transfers_.clear();
    curl_multi_cleanup(multi);
}

void WebDownloads::start(const std::shared_ptr<WebRequest>& request) {
    auto fail = [&](std::string error) {
        request->error_ = std::move(error);
        request->done_ = true;
    };
    CURL* easy = curl_easy_init();
    if (!easy || !multi_) {
        if (easy) curl_easy_cleanup(easy);
        return fail("Download could not be started");
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    const WebOptions& o = request->options();
    curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: no file, ftp or other scheme, neither first nor after a redirect; and an https
    // transfer (or one that must stay secure) is never redirected to plain http, where anyone on
    // the way could change what arrives.
    const bool secure = o.httpsOnly || request->url().rfind("https://", 0) == 0;
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, o.httpsOnly ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(o.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(o.totalTimeout));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.lowSpeedTime + 0.5));
    // A declared length over the limit fails before the body; an undeclared one in receive().
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, o.caFile.c_str());
    // The machine's own addresses never go through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return fail("Download could not be started");
    }
    transfers_.emplace(easy, std::move(transfer));
}

void WebDownloads::pump() {
    startWaiting();
    if (!transfers_.empty()) {
        auto* multi = static_cast<CURLM*>(multi_);
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        startWaiting();
    }
    runDueCallbacks();
}

void WebDownloads::finish(void* handle, int result) {
    auto it = transfers_.find(handle);
    if (it == transfers_.end()) return;
    CURL* easy = static_cast<CURL*>(handle);
    WebRequest& req = *it->second->request;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    req.status_ = status;
    const auto code = static_cast<CURLcode>(result);
    if (req.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        req.error_ = fmt::format("Response larger than {} bytes", req.options().maxBytes);
    } else if (code != CURLE_OK) {
        const char* detail = it->second->errorBuffer;
        req.error_ =
            *detail ? fmt::format("{} ({})", curl_easy_strerror(code), detail) : curl_easy_strerror(code);
    } else if (status >= 400) {
        req.error_ = fmt::format("The server answered with status {}", status);
    }
    req.done_ = true;
    if (req.onDone_) callBack(it->second->request);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    transfers_.erase(it);
}

} // namespace engine
