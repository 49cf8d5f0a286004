#pragma once
// The engine log: levelled lines to a message stream that subscribers receive, and to stderr
// with a local timestamp "[YYYY-MM-DD HH:MM:SS] ".
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    static void Info(std::string_view msg);
    static void Warning(std::string_view msg);
    static void Error(std::string_view msg);
    static void Exception(std::string_view msg);
    static void Write(LogType type, std::string_view msg);

    // (text, stack trace, type) for every line.
    static Event<const std::string&, const std::string&, LogType>& MessageReceived();

    // stderr sink: on by default; tests and benches may quiet it. Rich-text tags are kept.
    static void SetStderrEnabled(bool on);
    static bool StderrEnabled();
    // The least severe line stderr still shows (Log: all; Warning: warnings and errors; Error: errors,
    // asserts and exceptions). The message stream always gets every line.
    static void SetStderrMinimum(LogType least);
    static bool ReachesStderr(LogType type);
    static std::string Timestamp();
};

}  // namespace engine
