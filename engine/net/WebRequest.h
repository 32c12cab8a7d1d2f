#pragma once
// A web download (HTTP GET) that runs in the background while frames go on. A timed routine waits
// for it and then reads the outcome:
//
//   auto req = engine::WebRequest::get(url);
//   co_await engine::WaitUntil{[&] { return req->done(); }};
//   if (req->error().empty()) use(req->text());
//
// Or a callback runs on the frame the transfer ends; one bound to a component is dropped if that
// component is destroyed first:
//
//   req->whenDone({this, [this](const engine::WebRequest& r) { show(r.text()); }});
//
// The request is shared: the download system holds it until the transfer ends, so a routine (or
// its object) may go away meanwhile and nothing dangles.
#include "engine/core/Callback.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Limits of one download. Times are in seconds.
struct WebOptions {
    double connectTimeout = 15; // seconds
    double totalTimeout = 120; // seconds
    // A transfer slower than lowSpeedBytes a second for lowSpeedTime seconds is aborted.
    long lowSpeedBytes = 1;
    double lowSpeedTime = 30; // seconds
    size_t maxBytes = size_t{16} << 20; // larger bodies fail, with or without a length from the server
    long maxRedirects = 5;
    // Only https, first and after every redirect (an https address is never redirected to plain
    // http whatever this says).
    bool httpsOnly = false;
    // Certificate authorities to trust instead of the system's (a PEM file); empty: the system's.
    std::string caFile;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    // Starts a download through the running game's download system. Without one (no runtime) the
    // request is done at once with an error.
    static std::shared_ptr<WebRequest> get(const std::string& url);
    static std::shared_ptr<WebRequest> get(const std::string& url, const WebOptions& options);
    // The limits `get(url)` uses: the download system's (with "--web-ca-file"), or the built-in ones.
    static WebOptions defaultOptions();

    const std::string& url() const { return url_; }
    const WebOptions& options() const { return options_; }
    bool done() const { return done_; }
    // Empty on success; otherwise what went wrong (also for a server status of 400 or more).
    const std::string& error() const { return error_; }
    // The server's status code (0 when no response arrived).
    long status() const { return status_; }
    // The response body as received.
    const std::string& text() const { return body_; }
    std::span<const unsigned char> bytes() const {
        return {reinterpret_cast<const unsigned char*>(body_.data()), body_.size()};
    }

    // Runs `done` in the download system's step of the frame the transfer ends (of the next frame when
    // it has ended already), never inside this call. Replaces an earlier callback.
    void whenDone(Callback<void(const WebRequest&)> done);

    WebRequest(std::string url, WebOptions options) : url_(std::move(url)), options_(std::move(options)) {}

  private:
    friend class WebDownloads;
    std::string url_;
    WebOptions options_;
    bool done_ = false;
    bool tooLarge_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
    Callback<void(const WebRequest&)> onDone_;
};

} // namespace engine
