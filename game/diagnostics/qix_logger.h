#pragma once
// A prefixing logger that writes to the engine log and, while the console's direct feed is on,
// also straight into the console.
//   static QixLogger log = QixLogger::GetInstance("Store");   // lines start "Store "
//   log.LogWarning("no receipt");
//   QixLogger::Logger().Log("Net ", "retry");                 // a prefix for this call only
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace game {

class QixLogger {
public:
    std::string logPrefix;

    // The class-wide logger, with an empty prefix.
    static QixLogger& Logger();
    // A prefix that does not end in a blank gets one.
    static QixLogger GetInstance(std::string_view logPrefix = {});

    void Log(std::string_view message) const { Write(engine::LogType::Log, {}, message); }
    void LogWarning(std::string_view message) const { Write(engine::LogType::Warning, {}, message); }
    void LogError(std::string_view message) const { Write(engine::LogType::Error, {}, message); }
    // An empty or blank prefix falls back to the logger's own.
    void Log(std::string_view prefix, std::string_view message) const {
        Write(engine::LogType::Log, prefix, message);
    }
    void LogWarning(std::string_view prefix, std::string_view message) const {
        Write(engine::LogType::Warning, prefix, message);
    }
    void LogError(std::string_view prefix, std::string_view message) const {
        Write(engine::LogType::Error, prefix, message);
    }
    void LogException(const std::exception& e) const;

    // Captures one line into the console's lists; the console attaches it to the engine log.
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) const;

private:
    void Write(engine::LogType type, std::string_view prefix, std::string_view message) const;
};

}  // namespace game
