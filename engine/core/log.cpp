/*
 * Sends each log line to two places: stderr, filtered by a switch and a minimum severity, and an
 * event stream that gets every line. All levels go through Write, which may run on any thread;
 * subscribers are called on the main thread only, at once or through a post.
 */
#include "engine/core/log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/main_thread.h"

namespace engine {
namespace {
std::atomic<bool> stderrOn{true};
std::atomic<int> stderrMinimum{0};

// The enum's own values are not in order of severity (Error is 0, Log is 3), hence this ranking.
// With the minimum at Warning, 1 is stored: Log at 0 is hidden, Error at 2 is shown.
int Severity(LogType t) {
    switch (t) {
        case LogType::Log: return 0;
        case LogType::Warning: return 1;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: break;
    }
    return 2;
}

std::string CaptureStack() {
#if !__has_include(<execinfo.h>)
    return {};  // no native stack to walk (the browser build)
#else
    void* frames[24];
    const int n = backtrace(frames, 24);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    // Skips the two innermost frames, normally this function and Write. If the names could not be
    // allocated the loop does not run, and free accepts the null.
    for (int i = 2; names && i < n; ++i) {
        out += names[i];
        out += '\n';
    }
    free(names);
    return out;
#endif
}

const char* Label(LogType t) {
    switch (t) {
        case LogType::Error: return "error: ";
        case LogType::Assert: return "assert: ";
        case LogType::Warning: return "warning: ";
        case LogType::Exception: return "exception: ";
        case LogType::Log: break;
    }
    return "";
}
}  // namespace

Event<const std::string&, const std::string&, LogType>& Log::MessageReceived() {
    static Event<const std::string&, const std::string&, LogType> ev;
    return ev;
}

std::string Log::Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "[%Y-%m-%d %H:%M:%S] ", &tm);
    return buf;
}

void Log::Write(LogType type, std::string_view msg) {
    std::string text(msg);
    std::string stack;
    // Asserts rank with errors on stderr but carry no stack.
    if (type == LogType::Error || type == LogType::Exception) stack = CaptureStack();
    if (ReachesStderr(type)) {
        std::string line = Timestamp() + Label(type) + text + "\n";
        // One call for the whole line, so lines from different threads do not mix midway.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // Subscribers live on the main thread; lines from workers reach them at the next drain.
    if (MainThread::IsMainThread()) {
        MessageReceived().Raise(text, stack, type);
    } else {
        // The closure owns its strings, because the caller's view may be gone by the time it runs.
        MainThread::Post([text = std::move(text), stack = std::move(stack), type] {
            MessageReceived().Raise(text, stack, type);
        });
    }
}

void Log::Info(std::string_view msg) { Write(LogType::Log, msg); }
void Log::Warning(std::string_view msg) { Write(LogType::Warning, msg); }
void Log::Error(std::string_view msg) { Write(LogType::Error, msg); }
void Log::Exception(std::string_view msg) { Write(LogType::Exception, msg); }
void Log::SetStderrEnabled(bool on) { stderrOn = on; }
bool Log::StderrEnabled() { return stderrOn.load(); }
void Log::SetStderrMinimum(LogType least) { stderrMinimum = Severity(least); }
bool Log::ReachesStderr(LogType type) { return stderrOn.load() && Severity(type) >= stderrMinimum.load(); }

}  // namespace engine
