#include "engine/net/WebDownloads.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <type_traits>

namespace engine {

struct WebDownloads::Transfer {
    std::shared_ptr<WebRequest> request;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// libcurl is opened by the first download (in the pump after it was asked for), not when the
// program starts: it and the libraries it brings (TLS, Kerberos, LDAP, compression) are a large
// part of a cold start, and the first frame need not wait for them.
struct Curl {
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
};

// Null, with an error line once, when the library or one of its functions is missing.
const Curl* curl() {
    static const Curl* loaded = []() -> const Curl* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libcurl.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::error("Downloads unavailable: {}", dlerror());
            return nullptr;
        }
        static Curl c;
        bool complete = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            complete = complete && fn;
        };
        bind(c.global_init, "curl_global_init");
        bind(c.multi_init, "curl_multi_init");
        bind(c.multi_cleanup, "curl_multi_cleanup");
        bind(c.multi_add_handle, "curl_multi_add_handle");
        bind(c.multi_remove_handle, "curl_multi_remove_handle");
        bind(c.multi_perform, "curl_multi_perform");
        bind(c.multi_info_read, "curl_multi_info_read");
        bind(c.easy_init, "curl_easy_init");
        bind(c.easy_cleanup, "curl_easy_cleanup");
        bind(c.easy_setopt, "curl_easy_setopt");
        bind(c.easy_getinfo, "curl_easy_getinfo");
        bind(c.easy_strerror, "curl_easy_strerror");
        if (!complete) {
            Log::error("Downloads unavailable: libcurl lacks a function this game needs");
            return nullptr;
        }
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return loaded;
}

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
    defaults_.caFile = rt.options().flag("web-ca-file");
}

WebDownloads::~WebDownloads() {
    cancelWaiting();
    for (auto& request : unopened_) {
        request->error_ = "Download cancelled: the game is closing";
        request->done_ = true;
    }
    unopened_.clear();
    if (!multi_) return; // no transfer was ever opened
    const Curl& c = *curl();
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [easy, transfer] : transfers_) {
        c.multi_remove_handle(multi, easy);
        c.easy_cleanup(easy);
        transfer->request->error_ = "Download cancelled: the game is closing";
        transfer->request->done_ = true;
    }
    transfers_.clear();
    c.multi_cleanup(multi);
}

void WebDownloads::start(const std::shared_ptr<WebRequest>& request) {
    if (!multi_) {
        unopened_.push_back(request); // opened with the library in the next pump
        return;
    }
    open(request);
}

void WebDownloads::open(const std::shared_ptr<WebRequest>& request) {
    auto fail = [&](std::string error) {
        request->error_ = std::move(error);
        request->done_ = true;
    };
    const Curl* lib = curl();
    if (!lib) return fail("Download could not be started");
    const Curl& c = *lib;
    if (!multi_) multi_ = c.multi_init();
    CURL* easy = c.easy_init();
    if (!easy || !multi_) {
        if (easy) c.easy_cleanup(easy);
        return fail("Download could not be started");
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    const WebOptions& o = request->options();
    c.easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    c.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    c.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    c.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    c.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: no file, ftp or other scheme, neither first nor after a redirect; and an https
    // transfer (or one that must stay secure) is never redirected to plain http, where anyone on
    // the way could change what arrives.
    const bool secure = o.httpsOnly || request->url().rfind("https://", 0) == 0;
    c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, o.httpsOnly ? "https" : "http,https");
    c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    c.easy_setopt(easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(o.connectTimeout));
    c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(o.totalTimeout));
    c.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytes);
    c.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.lowSpeedTime + 0.5));
    // A declared length over the limit fails before the body; an undeclared one in receive().
    c.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
    c.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.empty()) c.easy_setopt(easy, CURLOPT_CAINFO, o.caFile.c_str());
    // The machine's own addresses never go through a proxy.
    c.easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (c.multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        c.easy_cleanup(easy);
        return fail("Download could not be started");
    }
    transfers_.emplace(easy, std::move(transfer));
}

void WebDownloads::pump() {
    if (!unopened_.empty()) {
        const auto requests = std::move(unopened_);
        unopened_.clear();
        for (const auto& request : requests) {
            open(request);
            if (request->done() && request->onDone_) callBack(request); // could not start
        }
    }
    startWaiting();
    if (!transfers_.empty()) {
        const Curl& c = *curl(); // transfers run only when it loaded
        auto* multi = static_cast<CURLM*>(multi_);
        int stillRunning = 0;
        c.multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = c.multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        startWaiting();
    }
    runDueCallbacks();
}

void WebDownloads::finish(void* handle, int result) {
    auto it = transfers_.find(handle);
    if (it == transfers_.end()) return;
    const Curl& c = *curl();
    CURL* easy = static_cast<CURL*>(handle);
    WebRequest& req = *it->second->request;
    long status = 0;
    c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    req.status_ = status;
    const auto code = static_cast<CURLcode>(result);
    if (req.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        req.error_ = fmt::format("Response larger than {} bytes", req.options().maxBytes);
    } else if (code != CURLE_OK) {
        const char* detail = it->second->errorBuffer;
        req.error_ = *detail ? fmt::format("{} ({})", c.easy_strerror(code), detail) : c.easy_strerror(code);
    } else if (status >= 400) {
        req.error_ = fmt::format("The server answered with status {}", status);
    }
    req.done_ = true;
    if (req.onDone_) callBack(it->second->request);
    c.multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    c.easy_cleanup(easy);
    transfers_.erase(it);
}

} // namespace engine
