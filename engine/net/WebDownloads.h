#pragma once
// The download system: runs every web download on one curl multi handle (in the browser, on the
// browser's fetch), advanced without waiting at the start of each frame. Finished transfers are marked done in that same step, so routines
// waiting on them resume in the frame's routine phase.
#include "engine/core/System.h"
#include "engine/net/WebRequest.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class WebDownloads : public System {
  public:
    explicit WebDownloads(Runtime& rt);
    ~WebDownloads() override;

    // Starts a download; the request is done at once when it cannot be started.
    void start(const std::shared_ptr<WebRequest>& request);
    // Advances every transfer as far as it goes without waiting, then runs the callbacks of the
    // requests that are done.
    void pump();
    // Runs a done request's callback in the next pump.
    void callBack(const std::shared_ptr<WebRequest>& request);
    size_t running() const { return transfers_.size(); }

    // Limits of new downloads ("--web-ca-file PEM" trusts those authorities instead of the system's).
    WebOptions& defaults() { return defaults_; }

    void frameBegin() override { pump(); }

  private:
    void runDueCallbacks();
    void finish(void* easy, int result);
    static size_t receive(char* data, size_t size, size_t count, void* transfer);

    struct Transfer;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_; // by curl easy handle
    std::vector<std::shared_ptr<WebRequest>> callbacksDue_;
    WebOptions defaults_;
};

} // namespace engine
