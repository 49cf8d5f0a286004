// The browser build's transfers: the page's fetch, on the main thread, with the results and error
// texts the libcurl worker gives (a 404 is a completed request with its status, not an error).
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/main_thread.h"
#include "engine/net/http_worker.h"

namespace engine {
namespace {

struct Transfer {
    std::shared_ptr<HttpRequest::State> state;
    double startMs = 0;
};

// Fetches in flight, by handle; closing a handle abandons its transfer.
std::unordered_map<emscripten_fetch_t*, Transfer>& InFlight() {
    static std::unordered_map<emscripten_fetch_t*, Transfer> map;
    return map;
}

// Status 0 means that no HTTP response came. Any other status is a completed request, unless its
// body is too large.
HttpResponse Result(emscripten_fetch_t* f, const Transfer& t) {
    if (f->status == 0) {
        const double elapsed = emscripten_get_now() - t.startMs;
        // The fetch does not say why it failed, so the time decides, with 50 ms of slack for an
        // early timer. For a 2 s timeout, a failure at 1960 ms counts as a timeout (2010 >= 2000),
        // one at 1900 ms as a failed connection.
        if (elapsed + 50 >= t.state->timeoutSeconds * 1000.0)
            return HttpResponse::Failure("Operation timed out after " + std::to_string(std::lround(elapsed)) +
                                         " milliseconds");
        return HttpResponse::Failure("Couldn't connect to server");
    }
    // Tested once the whole body is in memory; unlike the libcurl worker, this does not cut the
    // download short.
    if (f->numBytes > static_cast<uint64_t>(Http::kMaxBodyBytes))
        return HttpResponse::Failure("response body larger than 1 MiB (" +
                                     std::to_string(Http::kMaxBodyBytes) + " bytes); request abandoned");
    HttpResponse r;
    r.ok = true;
    r.statusCode = f->status;
    if (f->data && f->numBytes > 0) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    return r;
}

void Post(std::shared_ptr<HttpRequest::State> state, HttpResponse r) {
    state->posted.store(true);
    MainThread::Post(
        [state = std::move(state), r = std::move(r)]() mutable { state->Deliver(std::move(r)); });
}

// Ends a fetch whichever way it went. A handle that is not in the map is ignored.
void Done(emscripten_fetch_t* f) {
    auto it = InFlight().find(f);
    if (it == InFlight().end()) return;
    Transfer t = std::move(it->second);
    InFlight().erase(it);
    HttpResponse r = Result(f, t);
    // Frees f and its data, so Result must have copied the body by now.
    emscripten_fetch_close(f);
    if (t.state->cancelled.load()) return;
    Post(std::move(t.state), std::move(r));
}

}  // namespace

HttpWorker& HttpWorker::Instance() {
    static HttpWorker worker;
    return worker;
}

HttpWorker::HttpWorker() = default;
HttpWorker::~HttpWorker() = default;

void HttpWorker::Submit(std::shared_ptr<HttpRequest::State> state) {
    if (state->cancelled.load()) return;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Keeps the whole body in f->data until the fetch is closed, where Result reads it.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1 ms, because 0 would mean no timeout: 0 s gives 1, 1.5 s gives 1500.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, std::lround(state->timeoutSeconds * 1000.0)));
    attr.onsuccess = Done;
    // The same handler as for success: a 404 arrives as an error here, and Result sorts the cases
    // by status.
    attr.onerror = Done;
    const double start = emscripten_get_now();
    emscripten_fetch_t* f = emscripten_fetch(&attr, state->url.c_str());
    if (!f) {
        Post(std::move(state), HttpResponse::Failure("HTTP client could not start"));
        return;
    }
    InFlight()[f] = Transfer{std::move(state), start};
}

void HttpWorker::Wake() {
    for (auto it = InFlight().begin(); it != InFlight().end();) {
        if (it->second.state->cancelled.load()) {
            emscripten_fetch_close(it->first);
            it = InFlight().erase(it);
        } else {
            ++it;
        }
    }
}

void HttpWorker::Stop() {
    for (auto& [f, t] : InFlight()) emscripten_fetch_close(f);
    InFlight().clear();
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
