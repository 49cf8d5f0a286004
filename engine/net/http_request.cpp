/*
 * Settles a request one way only, delivered or cancelled, whichever comes first, through a state
 * that all copies of a handle share.
 */
#include "engine/net/http_request.h"

#include "engine/net/http_worker.h"

namespace engine {

void HttpRequest::State::Deliver(HttpResponse response) {
    if (cancelled.load() || completed) return;
    // Set before the callback runs, so a Cancel made from inside it does nothing.
    completed = true;
    result = std::move(response);
    // Moved out first: the callback may drop the last handle to this request.
    Http::Callback cb = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    callback = nullptr;
    source.SetResult(result);
    if (cb) cb(result);
}

void HttpRequest::State::Cancel() {
    if (completed) return;
    cancelled.store(true);
    // Releases what the callback captured now, not when the last handle goes.
    callback = nullptr;
}

bool HttpRequest::IsCompleted() const { return state_ && state_->completed; }
bool HttpRequest::IsCancelled() const { return state_ && state_->cancelled.load(); }

const HttpResponse& HttpRequest::Result() const {
    static const HttpResponse none = HttpResponse::Failure("request not completed");
    return IsCompleted() ? state_->result : none;
}

Task<HttpResponse> HttpRequest::task() const {
    if (!state_) return Task<HttpResponse>::FromResult(HttpResponse::Failure("no request"));
    return state_->source.task();
}

void HttpRequest::Cancel() {
    if (!state_ || state_->completed || state_->cancelled.load()) return;
    state_->Cancel();
    HttpWorker::Instance().Wake();
}

}  // namespace engine
