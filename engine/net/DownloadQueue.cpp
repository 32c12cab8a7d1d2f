// The queue in front of the transfers, whichever backend runs them: requests start in the order
// they came, at most `WebDownloads::maxTransfers()` at a time.
#include "engine/net/WebDownloads.h"

namespace engine {

void WebDownloads::enqueue(const std::shared_ptr<WebRequest>& request) {
    waiting_.push_back(request);
    startWaiting();
}

void WebDownloads::startWaiting() {
    while (!waiting_.empty() && running() < maxTransfers_) {
        auto next = std::move(waiting_.front());
        waiting_.pop_front();
        start(next);
        if (next->done() && next->onDone_) callBack(next); // could not start: its callback still runs
    }
}

void WebDownloads::cancelWaiting() {
    for (auto& request : waiting_) {
        request->error_ = "Download cancelled: the game is closing";
        request->done_ = true;
    }
    waiting_.clear();
}

} // namespace engine
