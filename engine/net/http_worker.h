#pragma once
// Internal to engine/net: the shared state of one request and the thread that runs the
// transfers. One libcurl multi handle on one thread carries every request at once, so the
// thread count stays fixed however many requests are in flight.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/task.h"
#include "engine/net/http.h"
#include "engine/net/http_request.h"

namespace engine {

struct HttpRequest::State {
    std::string url;
    double timeoutSeconds = 0;
    // Read by the worker to abandon the transfer; set on the main thread.
    std::atomic<bool> cancelled{false};
    // Set once the result waits in the main-thread queue (any thread).
    std::atomic<bool> posted{false};

    // Main thread only from here on.
    Http::Callback callback;
    TaskSource<HttpResponse> source;
    bool completed = false;
    HttpResponse result;

    // Hands the result over unless the request was cancelled meanwhile.
    void Deliver(HttpResponse response);
    void Cancel();
};

class HttpWorker {
public:
    static HttpWorker& Instance();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Queues a transfer, starting the thread if needed; the result is posted to the main thread.
    void Submit(std::shared_ptr<HttpRequest::State> state);
    // Makes the thread notice cancelled requests now rather than at its next wake-up.
    void Wake();
    // Abandons every transfer and joins the thread; the next Submit starts a new one.
    void Stop();

private:
    HttpWorker();
    ~HttpWorker();
    void Run();

    std::mutex mu_;
    std::vector<std::shared_ptr<HttpRequest::State>> incoming_;
    bool stopping_ = false;
    std::thread thread_;
    void* multi_ = nullptr;   // CURLM*, created before the thread starts, freed after it is joined
    bool curlReady_ = false;  // libcurl's global set-up done (on the first Submit)
};

}  // namespace engine
