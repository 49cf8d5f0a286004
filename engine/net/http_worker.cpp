// The libcurl transfers; the browser build has engine/net/http_worker_web.cpp instead.
#ifndef __EMSCRIPTEN__
#include "engine/net/http_worker.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/main_thread.h"

namespace engine {
namespace {

// libcurl is opened on the first transfer rather than linked: loaded with the process, it and the
// TLS and directory libraries it pulls in take ~6 MB of every run, and its global set-up ~2 MB
// more, while most runs never ask for a transfer.
struct CurlApi {
    // decltype reads each signature from curl.h without referencing the function itself, so the
    // build needs no libcurl at link time.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
};

// Looks `name` up in `lib` as the type of `fn`; false when the library lacks it.
template <class Fn> bool Bind(void* lib, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

// Fills a local table and gives it out only when every symbol was found and the global set-up
// succeeded. Each failure returns an empty table, which is why Submit can test multiInit alone.
CurlApi LoadCurl() {
    CurlApi c;
    // RTLD_NOW makes an unresolved dependency fail here instead of in the middle of a transfer.
    // The handle is not closed, since the pointers in c point into the library.
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!h) return c;
    const bool all =
        Bind(h, c.globalInit, "curl_global_init") && Bind(h, c.globalCleanup, "curl_global_cleanup") &&
        Bind(h, c.easyInit, "curl_easy_init") && Bind(h, c.easySetopt, "curl_easy_setopt") &&
        Bind(h, c.easyCleanup, "curl_easy_cleanup") && Bind(h, c.easyGetinfo, "curl_easy_getinfo") &&
        Bind(h, c.easyStrerror, "curl_easy_strerror") && Bind(h, c.multiInit, "curl_multi_init") &&
        Bind(h, c.multiSetopt, "curl_multi_setopt") && Bind(h, c.multiWakeup, "curl_multi_wakeup") &&
        Bind(h, c.multiCleanup, "curl_multi_cleanup") && Bind(h, c.multiAddHandle, "curl_multi_add_handle") &&
        Bind(h, c.multiRemoveHandle, "curl_multi_remove_handle") &&
        Bind(h, c.multiPerform, "curl_multi_perform") && Bind(h, c.multiInfoRead, "curl_multi_info_read") &&
        Bind(h, c.multiPoll, "curl_multi_poll");
    // The test of all comes first: globalInit may be null when a look-up failed.
    if (!all || c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {};
    return c;
}

// Loaded once; every member is set or none is.
const CurlApi& Curl() {
    // The static is initialized once even when threads race here. A failed load is remembered too,
    // so it is not tried again in this process.
    static const CurlApi api = LoadCurl();
    return api;
}

// A long, because curl_multi_setopt is variadic and reads this option as one. Transfers over the
// limit wait inside libcurl for a free connection.
constexpr long kMaxConnections = 8;
// libcurl's own limit for one header line; the whole header is held to it too.
constexpr size_t kMaxHeaderBytes = 100 * 1024;

const std::string& TooLargeText() {
    static const std::string text = "response body larger than 1 MiB (" +
                                    std::to_string(Http::kMaxBodyBytes) + " bytes); request abandoned";
    return text;
}

// One request on the wire. libcurl holds raw pointers to it and to errorText, so it must not move
// while easy is set; Run therefore keeps each one behind a unique_ptr. A null easy marks it as
// finished with.
struct Transfer {
    std::shared_ptr<HttpRequest::State> state;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    // Summed over the whole transfer and not reset between redirects, so the headers of all hops
    // share one allowance.
    size_t headerBytes = 0;
    // Lets Finish tell an overlong header line from a real lack of memory.
    int headerLines = 0;
    bool headerTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so body never passes the limit. With 10 bytes of room left, a
    // chunk of 10 is kept and a chunk of 11 aborts.
    if (t->body.size() + n > Http::kMaxBodyBytes) {
        // libcurl will report only a generic write error, so the flag carries the real reason to
        // Finish.
        t->tooLarge = true;
        return 0;  // a short write aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->headerBytes += n;
    ++t->headerLines;
    // The limit is 102400 bytes: a header of exactly that size passes, one byte more aborts.
    if (t->headerBytes > kMaxHeaderBytes) {
        t->headerTooLarge = true;
        return 0;
    }
    return n;
}

// Returns a configured handle, or null with nothing left to free. The handle keeps pointers into
// t, so t must outlive it.
CURL* MakeEasy(Transfer& t) {
    CURL* e = Curl().easyInit();
    if (!e) return nullptr;
    // 2.5 s becomes 2500 ms. The floor of 1 matters because libcurl takes 0 as no time limit:
    // 0.0004 s would round to 0.
    const long timeoutMs = std::max(1L, std::lround(t.state->timeoutSeconds * 1000.0));
    // The safety options must take: a libcurl that refuses one gets no request at all.
    const bool safe = Curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                      Curl().easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                      Curl().easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                      Curl().easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                      Curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                      Curl().easySetopt(e, CURLOPT_URL, t.state->url.c_str()) == CURLE_OK;
    if (!safe) {
        Curl().easyCleanup(e);
        return nullptr;
    }
    Curl().easySetopt(e, CURLOPT_HTTPGET, 1L);
    Curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easySetopt(e, CURLOPT_MAXREDIRS, Http::kMaxRedirects);
    Curl().easySetopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Refuses a response whose declared length is too large; OnBody counts the bytes for those
    // that declare none. The option reads a curl_off_t, hence the cast.
    Curl().easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Http::kMaxBodyBytes));
    // The whole loopback range: a local server is never reached through a proxy.
    Curl().easySetopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    Curl().easySetopt(e, CURLOPT_USERAGENT, "rocket-mission");
    Curl().easySetopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    Curl().easySetopt(e, CURLOPT_WRITEDATA, &t);
    Curl().easySetopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    Curl().easySetopt(e, CURLOPT_HEADERDATA, &t);
    Curl().easySetopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    // Run gets from a finished handle back to its Transfer through this pointer.
    Curl().easySetopt(e, CURLOPT_PRIVATE, &t);
    return e;
}

// Needs t.easy still open, so it must run before the handle is dropped. The flags are tested
// before the code, because an abort from a callback arrives as a plain write error.
HttpResponse Finish(Transfer& t, CURLcode code) {
    HttpResponse r;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = TooLargeText();
    } else if (t.headerTooLarge || (code == CURLE_OUT_OF_MEMORY && t.headerLines > 0)) {
        // libcurl reports a header line over its limit as running out of memory.
        r.error = "response header larger than 100 KiB; request abandoned";
    } else if (code != CURLE_OK) {
        // The buffer holds the more specific text but may be left empty; the general text for the
        // code then stands in.
        r.error = t.errorText[0] ? t.errorText : Curl().easyStrerror(code);
    } else {
        r.ok = true;
        // CURLOPT_FAILONERROR is not set, so a 404 also ends here, with ok true and its status.
        Curl().easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
        r.body = std::move(t.body);
    }
    return r;
}

// Sets the flag before queueing, as state is moved into the task. The task's reference keeps the
// state alive until Deliver has run.
void Post(std::shared_ptr<HttpRequest::State> state, HttpResponse r) {
    state->posted.store(true);
    MainThread::Post(
        [state = std::move(state), r = std::move(r)]() mutable { state->Deliver(std::move(r)); });
}

}  // namespace

HttpWorker& HttpWorker::Instance() {
    static HttpWorker worker;
    return worker;
}

HttpWorker::HttpWorker() = default;

HttpWorker::~HttpWorker() {
    Stop();
    // Only after Stop: no thread may still be inside libcurl when its global state goes.
    if (curlReady_) Curl().globalCleanup();
}

void HttpWorker::Submit(std::shared_ptr<HttpRequest::State> state) {
    std::lock_guard lock(mu_);
    // Not joinable means never started, or stopped since; both start afresh.
    if (!thread_.joinable()) {
        curlReady_ = Curl().multiInit != nullptr;
        CURLM* m = curlReady_ ? Curl().multiInit() : nullptr;
        if (!m) {
            // The failure goes through the main-thread queue like any other result. No thread was
            // started, so the next Submit tries again.
            Post(std::move(state), HttpResponse::Failure("HTTP client could not start"));
            return;
        }
        Curl().multiSetopt(m, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
        // Set before the thread exists, because Run reads it without the lock.
        multi_ = m;
        // Still true after an earlier Stop; the new thread would leave its loop at once.
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    incoming_.push_back(std::move(state));
    // Ends the wait in multiPoll. A wake-up sent while the thread is busy is kept and ends its
    // next wait.
    Curl().multiWakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Wake() {
    std::lock_guard lock(mu_);
    if (multi_) Curl().multiWakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Stop() {
    std::thread t;
    {
        std::lock_guard lock(mu_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        Curl().multiWakeup(static_cast<CURLM*>(multi_));
        // Moved out so that join runs without mu_: Run takes that lock every round, and joining
        // under it would deadlock.
        t = std::move(thread_);
    }
    t.join();
    std::lock_guard lock(mu_);
    Curl().multiCleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    incoming_.clear();
}

// Each round takes new requests, drops cancelled ones, moves data, hands over finished transfers
// and then sleeps. Adding, driving and removing easy handles happens on this thread alone.
void HttpWorker::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> active;
    // A handle must leave the multi handle before it is freed. The entry stays in active with a
    // null easy, so callers can drop while iterating and erase afterwards.
    auto drop = [multi](Transfer& t) {
        Curl().multiRemoveHandle(multi, t.easy);
        Curl().easyCleanup(t.easy);
        t.easy = nullptr;
    };
    while (true) {
        std::vector<std::shared_ptr<HttpRequest::State>> fresh;
        {
            std::lock_guard lock(mu_);
            if (stopping_) break;
            // Takes the whole queue at once, so the set-up below runs without holding up Submit.
            fresh.swap(incoming_);
        }
        for (auto& s : fresh) {
            if (s->cancelled.load()) continue;
            auto t = std::make_unique<Transfer>();
            t->state = std::move(s);
            t->easy = MakeEasy(*t);
            if (!t->easy || Curl().multiAddHandle(multi, t->easy) != CURLM_OK) {
                // The multi handle did not take it, so there is nothing to remove first.
                if (t->easy) Curl().easyCleanup(t->easy);
                Post(
                    std::move(t->state),
                    HttpResponse::Failure("HTTP client refused the request setup (URL or security options)"));
                continue;
            }
            active.push_back(std::move(t));
        }
        for (auto& t : active)
            if (t->state->cancelled.load()) drop(*t);
        std::erase_if(active, [](const auto& t) { return t->easy == nullptr; });

        int running = 0;
        // Does what is possible without blocking; the waiting is left to multiPoll.
        Curl().multiPerform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = Curl().multiInfoRead(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            Curl().easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            const CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
            HttpResponse r = Finish(*t, code);
            drop(*t);
            // A request cancelled during this round gets no result.
            if (!t->state->cancelled.load()) Post(t->state, std::move(r));
        }
        std::erase_if(active, [](const auto& t) { return t->easy == nullptr; });

        // Sleeps until a socket is ready, a wake-up arrives or a second has passed, and less when
        // libcurl has a timer due.
        Curl().multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    // Unfinished transfers end without a result. Their handles must be gone before Stop frees the
    // multi handle.
    for (auto& t : active) drop(*t);
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
