#pragma once
// The download system: runs every web download on one curl multi handle (in the browser, on the
// browser's fetch), advanced without waiting at the start of each frame. Finished transfers are marked done in that same step, so routines
// waiting on them resume in the frame's routine phase.
#include "engine/core/System.h"
#include "engine/net/WebRequest.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class WebDownloads : public System {
  public:
    explicit WebDownloads(Runtime& rt);
    ~WebDownloads() override;

    // At most this many transfers run at once (6 unless set); later requests wait their turn in
    // order, so a storm of requests never opens thousands of connections and finished transfers
    // are removed cheaply.
    size_t maxTransfers() const { return maxTransfers_; }
    void setMaxTransfers(size_t n) { maxTransfers_ = n > 0 ? n : 1; }

    // Queues a download and starts it when a transfer is free (DownloadQueue.cpp).
    void enqueue(const std::shared_ptr<WebRequest>& request);
    // Starts a download at once; the request is done at once when it cannot be started.
    void start(const std::shared_ptr<WebRequest>& request);
    // Advances every transfer as far as it goes without waiting, then runs the callbacks of the
    // requests that are done.
    void pump();
    // Runs a done request's callback in the next pump.
    void callBack(const std::shared_ptr<WebRequest>& request);
    size_t running() const { return transfers_.size() + unopened_.size(); }
    size_t waiting() const { return waiting_.size(); }

    // Limits of new downloads ("--web-ca-file PEM" trusts those authorities instead of the system's).
    WebOptions& defaults() { return defaults_; }

    void frameBegin() override { pump(); }

  private:
    void runDueCallbacks();
    void finish(void* easy, int result);
    // Starts waiting requests while fewer than `maxTransfers()` run.
    void startWaiting();
    // Ends the waiting requests with an error: the game is closing.
    void cancelWaiting();
    static size_t receive(char* data, size_t size, size_t count, void* transfer);
    // Desktop: opens a started request's transfer.
    void open(const std::shared_ptr<WebRequest>& request);

    struct Transfer;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_; // by curl easy handle
    std::vector<std::shared_ptr<WebRequest>> callbacksDue_;
    std::deque<std::shared_ptr<WebRequest>> waiting_;
    // Desktop: requests started before the download library was opened; the next pump opens it and
    // them, so the first download loads the library after the frame that asked, not inside it.
    std::vector<std::shared_ptr<WebRequest>> unopened_;
    size_t maxTransfers_ = 6;
    WebOptions defaults_;
};

} // namespace engine
