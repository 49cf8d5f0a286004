#pragma once
// HTTP GET through libcurl on one worker thread. TLS is verified, only http and https are
// spoken (redirects included, at most kMaxRedirects), loopback never goes through a proxy, and
// a body over kMaxBodyBytes fails the request. Results are delivered on the main thread when
// the frame loop drains its posts (step 8), never inside Get. Main thread only.
//   Http::Get(url, 10, [](const HttpResponse& r) {
//       if (!r.ok) Log::Warning(r.error); else if (r.statusCode == 200) Use(r.body);
//   });
//   HttpResponse r = co_await Http::GetTask(url, 10);   // in a routine
// Engine::resetting() cancels every request and joins the worker; it is joined at exit too.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/task.h"
#include "engine/net/http_request.h"

namespace engine {

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static constexpr size_t kMaxBodyBytes = 1 << 20;
    static constexpr long kMaxRedirects = 5;
    // Used when the caller passes no positive timeout.
    static constexpr double kDefaultTimeoutSeconds = 30;

    // Starts a GET; callback (may be empty) runs once on the main thread unless cancelled.
    // timeoutSeconds bounds the whole exchange.
    static HttpRequest Get(const std::string& url, double timeoutSeconds, Callback callback = {});
    // The same, for awaiting in a routine or combining with WhenAll / WhenAny.
    static Task<HttpResponse> GetTask(const std::string& url, double timeoutSeconds);

    // Cancels every request not yet delivered.
    static void CancelAll();
    // Requests started and neither delivered nor cancelled.
    static size_t InFlight();
    // Blocks until every request in flight has its result queued for the main thread (or is
    // cancelled), at most maxSeconds of wall time; false when some are still transferring.
    // Headless runs call it between frames, so that what a seeded run does in its frames does
    // not depend on how fast the network answers.
    static bool WaitForTransfers(double maxSeconds);
};

}  // namespace engine
