/*
 * Builds each line from a prefix and a message, writes it to the engine log and, while
 * customCodeEnable is set and customCodeIsInit is not, hands it to QixLoggerConsole::Capture as
 * well.
 */
#include "game/diagnostics/qix_logger.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "game/diagnostics/qix_logger_console.h"

namespace game {

namespace {
bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

QixLogger& QixLogger::Logger() {
    static QixLogger logger;
    return logger;
}

QixLogger QixLogger::GetInstance(std::string_view logPrefix) {
    QixLogger l;
    l.logPrefix = std::string(logPrefix);
    if (!l.logPrefix.empty() && l.logPrefix.back() != ' ') l.logPrefix += ' ';
    return l;
}

void QixLogger::Write(engine::LogType type, std::string_view prefix, std::string_view message) const {
    try {
        std::string line;
        if (engine::Application::isEditor() && QixLoggerConsole::Instance) line = engine::Log::Timestamp();
        // With a logger made for "Store", a call without a prefix gives "Store no receipt"; all_of
        // holds for an empty range, so Blank covers empty prefixes too.
        line += Blank(prefix) ? logPrefix : std::string(prefix);
        line += message;
        engine::Log::Write(type, line);
        // Once Attach has set customCodeIsInit, the log stream brings the lines to the console,
        // and feeding them here too would store them twice.
        if (QixLoggerConsole::customCodeEnable && !QixLoggerConsole::customCodeIsInit)
            HandleLog(line, "", type);
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
    }
}

void QixLogger::LogException(const std::exception& e) const {
    engine::Log::Exception(e.what());
    if (QixLoggerConsole::customCodeEnable && !QixLoggerConsole::customCodeIsInit)
        HandleLog(e.what(), "", engine::LogType::Exception);
}

void QixLogger::HandleLog(const std::string& logString, const std::string& stackTrace,
                          engine::LogType type) const {
    QixLoggerConsole::Capture(logString, stackTrace, type);
}

}  // namespace game
