// devserver: the local HTTP server for demos and manual checks, on 127.0.0.1 only.
//   devserver [--port N] [--root DIR] [--routes FILE] [--privacy FILE]
// Prints the address it listens on, then serves until interrupted (Ctrl+C or SIGTERM).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/devserver/dev_server.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: devserver [--port N] [--root DIR] [--routes FILE] [--privacy FILE]\n"
                 "  --port N       port on 127.0.0.1 (default 0: any free port)\n"
                 "  --root DIR     serve the files of DIR at /\n"
                 "  --routes FILE  JSON {\"routes\": [{\"path\", \"status\", \"body\", \"contentType\", "
                 "\"delayMs\"}]}\n"
                 "  --privacy FILE privacy answers by language code, served at /api/v3/privacy/\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    tools::DevServer server;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--port") {
            try {
                size_t used = 0;
                port = std::stoi(value, &used);
                if (used != value.size() || port < 0 || port > 65535) return Usage();
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (arg == "--root") {
            server.SetRoot(value);
        } else if (arg == "--routes") {
            std::string error;
            if (!server.LoadRoutesFile(value, &error)) {
                std::fprintf(stderr, "devserver: %s\n", error.c_str());
                return 1;
            }
        } else if (arg == "--privacy") {
            std::string error;
            if (!server.LoadPrivacyFile(value, &error)) {
                std::fprintf(stderr, "devserver: %s\n", error.c_str());
                return 1;
            }
        } else {
            return Usage();
        }
    }

    // Block the stop signals before any thread starts so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!server.Start(port)) {
        std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%d (or --root is not a folder)\n", port);
        return 1;
    }
    std::printf("devserver listening on %s\n", server.Url("/").c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
