#pragma once
// A small HTTP server for tests and demos, listening on 127.0.0.1 only. It serves the files of
// a folder, routes set in code or from a JSON file, and built-in answers:
//   /status/<code>[?body=text]    that status, body "status <code>" or the given text
//   /delay/<ms>[?status=<code>]   answers after ms milliseconds (at most 60 s)
//   /big?bytes=N[&chunked=1]      N bytes of 'x', with a length or chunked (at most 64 MiB)
//   /header?bytes=N               200 with one response header of N bytes
//   /redirect/<n>                 n redirects, then 200 "redirected"
//   /redirect?to=<url>            one redirect to url
//   /admin/files/check_connection.html   a small page for the connectivity check
//   /api/v3/privacy/              the privacy answer set with LoadPrivacy (404 without one)
// Files come first, then routes, then the built-ins; anything else is 404 "not found".
//   tools::DevServer server;
//   server.AddRoute({.path = "/api", .body = "{}", .contentType = "application/json"});
//   if (server.Start()) Get(server.Url("/status/404"));
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct DevRoute {
    std::string path;  // matched exactly, query ignored
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    int delayMs = 0;
};

class DevServer {
public:
    DevServer();
    ~DevServer();  // stops
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Before Start: the folder whose files are served at "/" (none by default).
    void SetRoot(const std::string& dir);
    // Any time; a route for the same path replaces the earlier one.
    void AddRoute(DevRoute route);
    // {"routes": [{"path": "/x", "status": 200, "body": "...", "contentType": "...", "delayMs": 0}]}
    // Returns false with *error set, adding nothing, when the text is not such a table.
    bool LoadRoutes(std::string_view json, std::string* error);
    bool LoadRoutesFile(const std::string& file, std::string* error);
    // The privacy answers, one per language code: {"EN": {...answer...}, "RU": {...}}. A request
    // gets the answer of its "language" parameter, else "EN", else the first. False with *error
    // set, changing nothing, when the text is not an object of objects.
    bool LoadPrivacy(std::string_view json, std::string* error);
    bool LoadPrivacyFile(const std::string& file, std::string* error);

    // Listens on 127.0.0.1:port (0 picks a free port) and returns once it accepts connections;
    // false when the port cannot be bound or the server does not come up.
    bool Start(int port = 0);
    void Stop();
    bool IsRunning() const;
    int port() const;
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(std::string_view path) const;
    // Request targets (path and query) received so far, in order.
    std::vector<std::string> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tools
