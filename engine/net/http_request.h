#pragma once
// One GET in flight, as the caller sees it: a handle to cancel it or to read its result later.
// Copies name the same request. Use it on the main thread.
//   HttpRequest req = Http::Get(url, 10, [](const HttpResponse& r) { ... });
//   req.Cancel();            // the callback will not run
//   co_await req;            // in a routine: resumes with the HttpResponse
#include <memory>
#include <string>

#include "engine/core/task.h"

namespace engine {

// ok: the exchange completed, whatever its status (a 404 or a 502 comes with ok set and the
// status in statusCode). Otherwise error says why (refused, timed out, body over the cap, bad
// scheme) and statusCode is 0.
struct HttpResponse {
    bool ok = false;
    long statusCode = 0;
    std::string body;
    std::string error;

    bool IsSuccessStatus() const { return ok && statusCode >= 200 && statusCode < 300; }
    static HttpResponse Failure(std::string why) {
        HttpResponse r;
        r.error = std::move(why);
        return r;
    }
};

class HttpRequest {
public:
    struct State;

    HttpRequest() = default;  // names no request
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // True once the result has been delivered on the main thread; never for a cancelled request.
    bool IsCompleted() const;
    bool IsCancelled() const;
    // Valid once completed.
    const HttpResponse& Result() const;
    // Completes with the result; a cancelled request's task never completes.
    Task<HttpResponse> task() const;
    // Drops the result: the callback never runs and the transfer is abandoned. Harmless when
    // already completed or cancelled.
    void Cancel();

    explicit operator bool() const { return state_ != nullptr; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
