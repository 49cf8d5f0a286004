/*
 * Starts web GETs and keeps a list of the open ones. Get records a shared request state in a
 * mutex-guarded registry, then either posts a failure to the main thread or submits the state to
 * the worker. The cancel, wait and count calls work from that registry, so a request is listed
 * before it is handed on. Finished entries linger until the next Get or InFlight prunes them.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layer_check.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_worker.h"
#include "engine/net/net.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {
namespace {

// Requests not yet delivered or cancelled, so that a reset can cancel them all, including
// those whose result already waits in the main-thread queue.
struct Registry {
    std::mutex mu;
    std::vector<std::shared_ptr<HttpRequest::State>> open;
    SubscriptionId resetSub = 0;

    Registry() {
        resetSub = Engine::resetting().Subscribe([] {
            Http::CancelAll();
            HttpWorker::Instance().Stop();
        });
    }
    ~Registry() {
        Engine::resetting().Unsubscribe(resetSub);
        // Cancels the states directly, since Http::CancelAll would call registry() while this
        // object is being destroyed.
        for (auto& s : open) s->Cancel();
    }
    // The caller must hold mu.
    void PruneLocked() {
        std::erase_if(open, [](const auto& s) { return s->completed || s->cancelled.load(); });
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

bool HasWebScheme(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.starts_with("http://") || head.starts_with("https://");
}

// Control characters and spaces would be cut off at a NUL or smuggled into the request line.
bool HasPlainCharacters(const std::string& url) {
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

}  // namespace

HttpRequest Http::Get(const std::string& url, double timeoutSeconds, Callback callback) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = url;
    // Zero, negative, NaN and infinite timeouts all become 30 seconds.
    state->timeoutSeconds =
        std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
    state->callback = std::move(callback);
    Registry& reg = registry();
    {
        std::lock_guard lock(reg.mu);
        reg.PruneLocked();
        reg.open.push_back(state);
    }
    // Refused before any transfer, still answered through the loop like every other result.
    if (!HasWebScheme(url) || !HasPlainCharacters(url)) state->posted.store(true);
    if (!HasWebScheme(url)) {
        MainThread::Post([state] {
            state->Deliver(HttpResponse::Failure("unsupported URL scheme: only http and https are allowed"));
        });
    } else if (!HasPlainCharacters(url)) {
        MainThread::Post([state] {
            state->Deliver(HttpResponse::Failure("malformed URL: spaces or control characters"));
        });
    } else {
        HttpWorker::Instance().Submit(state);
    }
    return HttpRequest(state);
}

Task<HttpResponse> Http::GetTask(const std::string& url, double timeoutSeconds) {
    return Get(url, timeoutSeconds).task();
}

void Http::CancelAll() {
    Registry& reg = registry();
    std::vector<std::shared_ptr<HttpRequest::State>> open;
    {
        std::lock_guard lock(reg.mu);
        // Swapped out so that Cancel runs without the lock: it destroys callbacks, and a captured
        // object whose destructor calls back into Http would deadlock on mu.
        open.swap(reg.open);
    }
    for (auto& s : open) s->Cancel();
    HttpWorker::Instance().Wake();
}

bool Http::WaitForTransfers(double maxSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    Registry& reg = registry();
    for (;;) {
        bool pending = false;
        {
            std::lock_guard lock(reg.mu);
            // A posted result is not pending: its delivery needs the main thread, which is blocked
            // here.
            for (auto& s : reg.open)
                pending = pending || (!s->completed && !s->cancelled.load() && !s->posted.load());
        }
        if (!pending) return true;
        // Tested after pending, so a maxSeconds of 0 still makes one check.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

size_t Http::InFlight() {
    Registry& reg = registry();
    std::lock_guard lock(reg.mu);
    // Unlike WaitForTransfers, this count includes posted results still awaiting delivery.
    reg.PruneLocked();
    return reg.open.size();
}

}  // namespace engine
