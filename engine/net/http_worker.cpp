// The libcurl transfers; the browser build has engine/net/http_worker_web.cpp instead.
#ifndef __EMSCRIPTEN__
#include "engine/net/http_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/main_thread.h"

namespace engine {
namespace {

constexpr long kMaxConnections = 8;
// libcurl's own limit for one header line; the whole header is held to it too.
constexpr size_t kMaxHeaderBytes = 100 * 1024;

const std::string& TooLargeText() {
    static const std::string text = "response body larger than 1 MiB (" +
                                    std::to_string(Http::kMaxBodyBytes) + " bytes); request abandoned";
    return text;
}

struct Transfer {
    std::shared_ptr<HttpRequest::State> state;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    size_t headerBytes = 0;
    int headerLines = 0;
    bool headerTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > Http::kMaxBodyBytes) {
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
    if (t->headerBytes > kMaxHeaderBytes) {
        t->headerTooLarge = true;
        return 0;
    }
    return n;
}

CURL* MakeEasy(Transfer& t) {
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    const long timeoutMs = std::max(1L, std::lround(t.state->timeoutSeconds * 1000.0));
    // The safety options must take: a libcurl that refuses one gets no request at all.
    const bool safe = curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                      curl_easy_setopt(e, CURLOPT_URL, t.state->url.c_str()) == CURLE_OK;
    if (!safe) {
        curl_easy_cleanup(e);
        return nullptr;
    }
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, Http::kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Http::kMaxBodyBytes));
    // The whole loopback range: a local server is never reached through a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "rocket-mission");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    return e;
}

HttpResponse Finish(Transfer& t, CURLcode code) {
    HttpResponse r;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = TooLargeText();
    } else if (t.headerTooLarge || (code == CURLE_OUT_OF_MEMORY && t.headerLines > 0)) {
        // libcurl reports a header line over its limit as running out of memory.
        r.error = "response header larger than 100 KiB; request abandoned";
    } else if (code != CURLE_OK) {
        r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    } else {
        r.ok = true;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
        r.body = std::move(t.body);
    }
    return r;
}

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

HttpWorker::HttpWorker() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpWorker::~HttpWorker() {
    Stop();
    curl_global_cleanup();
}

void HttpWorker::Submit(std::shared_ptr<HttpRequest::State> state) {
    std::lock_guard lock(mu_);
    if (!thread_.joinable()) {
        CURLM* m = curl_multi_init();
        if (!m) {
            Post(std::move(state), HttpResponse::Failure("HTTP client could not start"));
            return;
        }
        curl_multi_setopt(m, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
        multi_ = m;
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    incoming_.push_back(std::move(state));
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Wake() {
    std::lock_guard lock(mu_);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Stop() {
    std::thread t;
    {
        std::lock_guard lock(mu_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        t = std::move(thread_);
    }
    t.join();
    std::lock_guard lock(mu_);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    incoming_.clear();
}

void HttpWorker::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> active;
    auto drop = [multi](Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    };
    while (true) {
        std::vector<std::shared_ptr<HttpRequest::State>> fresh;
        {
            std::lock_guard lock(mu_);
            if (stopping_) break;
            fresh.swap(incoming_);
        }
        for (auto& s : fresh) {
            if (s->cancelled.load()) continue;
            auto t = std::make_unique<Transfer>();
            t->state = std::move(s);
            t->easy = MakeEasy(*t);
            if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                if (t->easy) curl_easy_cleanup(t->easy);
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
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            const CURLcode code = msg->data.result;  // msg is invalid once the handle is removed
            HttpResponse r = Finish(*t, code);
            drop(*t);
            if (!t->state->cancelled.load()) Post(t->state, std::move(r));
        }
        std::erase_if(active, [](const auto& t) { return t->easy == nullptr; });

        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active) drop(*t);
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
