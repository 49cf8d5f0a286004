/*
 * Answers HTTP requests on the local machine with canned, delayed, oversized or redirected
 * responses. A request is first logged, then matched against files under the root folder, and only
 * then reaches Handle, which tries the loaded routes before the built-in paths and ends in a 404.
 * Handlers run on the server's own threads, so routes, the privacy answers and the request log
 * share one mutex and may change while it runs. The root folder is read only in Start and has to
 * be set before it.
 */
#include "tools/devserver/dev_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

namespace tools {
namespace {

constexpr const char* kHost = "127.0.0.1";
// The limits here are repeated as plain numbers in the error texts of Handle and Big, so change
// both together; 64 << 20 is the 67108864 named there.
constexpr int kMaxDelayMs = 60000;
constexpr size_t kMaxBigBytes = size_t{64} << 20;
constexpr size_t kSlice = 64 * 1024;

// The whole of text as a number in [lo, hi], or nothing.
std::optional<long long> ParseNumber(std::string_view text, long long lo, long long hi) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing characters, so "200x" fails instead of reading as 200. Empty
    // text and numbers too long for the type come back as an error code and give nothing as well.
    if (ec != std::errc{} || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// A number member of a route, as a whole number clamped into [lo, hi] before it meets an int
// (1e30 or 3000000000 would not fit); nothing when it is there but not a number.
std::optional<long long> RouteNumber(const nlohmann::json& route, const char* key, long long def,
                                     long long lo, long long hi) {
    const auto it = route.find(key);
    if (it == route.end()) return def;
    if (!it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // The clamp works on the double because casting an out-of-range double to an integer is
    // undefined. The cast then drops a fraction, so 200.7 becomes 200.
    return static_cast<long long>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

void Plain(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain");
}

}  // namespace

struct DevServer::Impl {
    std::string root;
    // Non-null from Start to Stop; Start refuses to run while it is set, and Stop does nothing
    // without it.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Guards routes, requests and privacy. Hold it only to copy or change them, never across a
    // wait.
    mutable std::mutex mu;
    std::vector<DevRoute> routes;
    std::vector<std::string> requests;
    nlohmann::json privacy;  // null until LoadPrivacy

    void Privacy(const httplib::Request& req, httplib::Response& res) {
        nlohmann::json answers;
        {
            std::lock_guard lock(mu);
            answers = privacy;
        }
        if (!answers.is_object() || answers.empty()) return Plain(res, 404, "no privacy answer loaded");
        std::string lang = req.get_param_value("language");
        auto it = answers.find(lang);
        // Falls back from the asked language to EN, then to the first key. The JSON object keeps
        // its keys sorted, so with only FR and DE loaded a request for IT gets DE.
        if (it == answers.end()) it = answers.find("EN");
        if (it == answers.end()) it = answers.begin();
        res.status = 200;
        res.set_content(it->dump(), "application/json");
    }

    // Sleeps up to ms, cut short by Stop so that a slow answer never holds it up.
    void Wait(int ms) {
        // Sleeps in 5 ms slices and looks at the stop flag between them, so even a one-minute
        // delay ends within about one slice of Stop. The caller still sends its answer afterwards.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    bool ServeRoute(const httplib::Request& req, httplib::Response& res) {
        DevRoute route;
        {
            std::lock_guard lock(mu);
            auto it =
                std::find_if(routes.begin(), routes.end(), [&](const auto& r) { return r.path == req.path; });
            if (it == routes.end()) return false;
            // Works on a copy so that the lock is free during the delay; otherwise one slow route
            // would block every other request at the log, and AddRoute too.
            route = *it;
        }
        Wait(route.delayMs);
        res.status = route.status;
        res.set_content(route.body, route.contentType);
        return true;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        // Loaded routes come first, so a route for /big or /status/503 replaces the built-in
        // answer. They match the path alone, without the query.
        if (ServeRoute(req, res)) return;
        const std::string_view path = req.path;
        if (path.starts_with("/status/")) {
            // The 8 skips the length of "/status/"; the delay and redirect branches cut their
            // prefixes the same way and need a new number if the prefix changes.
            auto code = ParseNumber(path.substr(8), 200, 599);
            if (!code) return Plain(res, 400, "status must be a number from 200 to 599");
            const int status = static_cast<int>(*code);
            return Plain(
                res, status,
                req.has_param("body") ? req.get_param_value("body") : "status " + std::to_string(status));
        }
        if (path.starts_with("/delay/")) {
            auto ms = ParseNumber(path.substr(7), 0, kMaxDelayMs);
            if (!ms) return Plain(res, 400, "delay must be a number of milliseconds up to 60000");
            auto status =
                req.has_param("status") ? ParseNumber(req.get_param_value("status"), 200, 599) : 200;
            // A bad status is refused before the wait, so a faulty request fails at once.
            if (!status) return Plain(res, 400, "status must be a number from 200 to 599");
            Wait(static_cast<int>(*ms));
            return Plain(res, static_cast<int>(*status), "delayed " + std::to_string(*ms) + " ms");
        }
        if (path == "/big") return Big(req, res);
        if (path == "/api/v3/privacy/") return Privacy(req, res);
        if (path == "/admin/files/check_connection.html")
            return res.set_content("<!doctype html><title>ok</title><p>ok</p>\n", "text/html");
        if (path == "/header") {
            // A missing parameter reads as empty text, which ParseNumber refuses, so leaving out
            // bytes gives a 400 and not an empty header.
            auto bytes = ParseNumber(req.get_param_value("bytes"), 0, static_cast<long long>(kMaxBigBytes));
            if (!bytes) return Plain(res, 400, "bytes must be a number up to 67108864");
            res.set_header("X-Big", std::string(static_cast<size_t>(*bytes), 'h'));
            return Plain(res, 200, "big header");
        }
        if (path == "/redirect" && req.has_param("to")) return res.set_redirect(req.get_param_value("to"));
        if (path.starts_with("/redirect/")) {
            auto n = ParseNumber(path.substr(10), 0, 100);
            if (!n) return Plain(res, 400, "redirect count must be a number up to 100");
            if (*n == 0) return Plain(res, 200, "redirected");
            // Counts down one hop per request: /redirect/3 leads to 2, 1 and 0, and the last
            // answers 200. That makes three redirects and four entries in the request log.
            return res.set_redirect("/redirect/" + std::to_string(*n - 1));
        }
        Plain(res, 404, "not found");
    }

    void Big(const httplib::Request& req, httplib::Response& res) {
        auto bytes = ParseNumber(req.get_param_value("bytes"), 0, static_cast<long long>(kMaxBigBytes));
        if (!bytes) return Plain(res, 400, "bytes must be a number up to 67108864");
        const size_t n = static_cast<size_t>(*bytes);
        // The chunked form sends no total length up front, while the other announces n as the
        // content length. Both produce the body slice by slice, so 64 MiB is never held in memory
        // at once.
        if (req.get_param_value("chunked") == "1") {
            res.set_chunked_content_provider("application/octet-stream",
                                             [n](size_t offset, httplib::DataSink& sink) {
                                                 // Called again and again with the count of bytes
                                                 // sent so far, until done ends the body. For 100000
                                                 // bytes it sends 65536, then 34464, then finishes;
                                                 // for 0 it finishes at once.
                                                 if (offset >= n) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string part(std::min(kSlice, n - offset), 'x');
                                                 return sink.write(part.data(), part.size());
                                             });
            return;
        }
        res.set_content_provider(n, "application/octet-stream",
                                 [](size_t, size_t length, httplib::DataSink& sink) {
                                     // Here length is what remains of the announced size, so the
                                     // minimum keeps the last slice from running past it. The
                                     // library stops calling once n bytes are out, so no end
                                     // signal is needed.
                                     const std::string part(std::min(kSlice, length), 'x');
                                     return sink.write(part.data(), part.size());
                                 });
    }
};

DevServer::DevServer() : impl_(std::make_unique<Impl>()) {}
DevServer::~DevServer() { Stop(); }

void DevServer::SetRoot(const std::string& dir) { impl_->root = dir; }

void DevServer::AddRoute(DevRoute route) {
    std::lock_guard lock(impl_->mu);
    // Keeps at most one route per path: a later one replaces the earlier. The erase has to come
    // before the move, which empties route.path.
    std::erase_if(impl_->routes, [&](const auto& r) { return r.path == route.path; });
    impl_->routes.push_back(std::move(route));
}

bool DevServer::LoadRoutes(std::string_view json, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into an error text.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return fail("routes: not valid JSON");
    if (!doc.is_object() || !doc.contains("routes") || !doc["routes"].is_array())
        return fail("routes: expected an object with a \"routes\" array");
    // Routes gather here and are added only after the whole document has passed, so a faulty entry
    // leaves the current routes untouched.
    std::vector<DevRoute> parsed;
    for (const auto& r : doc["routes"]) {
        if (!r.is_object() || !r.contains("path") || !r["path"].is_string())
            return fail("routes: every route needs a \"path\" text");
        DevRoute route;
        route.path = r["path"].get<std::string>();
        // A status far out of range still reads as out of range, not as whatever an int wraps to.
        const auto status = RouteNumber(r, "status", 200, 0, 1000);
        // A delay out of range is clamped without an error: 90000 becomes 60000 and -5 becomes 0.
        // A status out of range is refused further down.
        const auto delay = RouteNumber(r, "delayMs", 0, 0, kMaxDelayMs);
        if (!status || !delay) return fail("routes: wrong type of a field in the route for " + route.path);
        route.status = static_cast<int>(*status);
        route.delayMs = static_cast<int>(*delay);
        // A missing field takes its default, but one of another type, such as a number for body,
        // makes value throw; that is turned into the same error as for the numbers.
        try {
            route.body = r.value("body", std::string());
            route.contentType = r.value("contentType", std::string("text/plain"));
        } catch (const nlohmann::json::exception&) {
            return fail("routes: wrong type of a field in the route for " + route.path);
        }
        if (route.status < 200 || route.status > 599)
            return fail("routes: status of " + route.path + " must be from 200 to 599");
        parsed.push_back(std::move(route));
    }
    // Adds to the routes already there and replaces those with the same path. Each call takes the
    // lock on its own, so a request in between may see only part of the new set.
    for (auto& r : parsed) AddRoute(std::move(r));
    return true;
}

bool DevServer::LoadPrivacy(std::string_view json, std::string* error) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    // A failed parse is no object either, so this test covers bad JSON too.
    bool ok = doc.is_object() && !doc.empty();
    if (ok)
        for (const auto& [code, answer] : doc.items()) ok = ok && answer.is_object();
    if (!ok) {
        if (error) *error = "privacy: expected an object of answers by language code, e.g. {\"EN\": {...}}";
        return false;
    }
    std::lock_guard lock(impl_->mu);
    // Replaces the whole set of languages instead of merging; a failed load returned earlier and
    // keeps the old one.
    impl_->privacy = doc;
    return true;
}

bool DevServer::LoadPrivacyFile(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "privacy: cannot open " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadPrivacy(text.str(), error);
}

bool DevServer::LoadRoutesFile(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "routes: cannot open " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadRoutes(text.str(), error);
}

bool DevServer::Start(int port) {
    if (impl_->server) return false;
    Impl& im = *impl_;
    // Left over as true from an earlier Stop, the flag would cut every delay short after a
    // restart.
    im.stopping = false;
    im.server = std::make_unique<httplib::Server>();
    httplib::Server& s = *im.server;
    // One request per connection: an idle kept-alive client would otherwise hold up Stop.
    s.set_keep_alive_max_count(1);
    // Runs before any routing, so file hits and 404s are logged too, each with its query string.
    // Unhandled lets the request go on. The log is not cleared by Start or Stop.
    s.set_pre_routing_handler([&im](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(im.mu);
        im.requests.push_back(req.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Fails when the folder does not exist. This and a failed bind drop the server again, so Start
    // can be tried anew.
    if (!im.root.empty() && !s.set_mount_point("/", im.root)) {
        im.server.reset();
        return false;
    }
    s.Get(".*", [&im](const httplib::Request& req, httplib::Response& res) { im.Handle(req, res); });

    // Binding happens here and not on the thread, so a taken port shows up in the return value and
    // the port chosen for 0 is known before Start returns.
    const int bound = port == 0 ? s.bind_to_any_port(kHost) : (s.bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        im.server.reset();
        return false;
    }
    im.port = bound;
    // The thread uses the server by reference, so the server may be destroyed only after the join
    // in Stop.
    im.thread = std::thread([&s] { s.listen_after_bind(); });
    // Waits, for 5000 sleeps of at least 1 ms, until the accept loop runs, so that a caller may
    // send requests or call Stop as soon as Start returns.
    for (int i = 0; i < 5000 && !s.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!s.is_running()) {
        Stop();
        return false;
    }
    return true;
}

void DevServer::Stop() {
    Impl& im = *impl_;
    if (!im.server) return;
    // The order matters: the flag releases handlers that sit in a delay, stop ends the accept
    // loop, and the join waits for the thread before the server it uses is destroyed. Routes,
    // privacy answers and the log survive for the next Start.
    im.stopping = true;
    im.server->stop();
    if (im.thread.joinable()) im.thread.join();
    im.server.reset();
    im.port = 0;
}

bool DevServer::IsRunning() const { return impl_->server && impl_->server->is_running(); }
int DevServer::port() const { return impl_->port; }

std::string DevServer::Url(std::string_view path) const {
    // The path needs its own leading slash, and the port is 0 unless the server is started.
    return "http://" + std::string(kHost) + ":" + std::to_string(impl_->port) + std::string(path);
}

std::vector<std::string> DevServer::Requests() const {
    // Returns a copy taken under the lock, since requests may still be arriving.
    std::lock_guard lock(impl_->mu);
    return impl_->requests;
}

}  // namespace tools
