/*
 * Filters and formats the game's debug output by a level read from a text resource. The first
 * question about the level triggers ReadConfig, which caches the answer and sets the matching
 * stderr threshold; an engine reset clears the cache so the next question reads again. Passes
 * decides, while Write formats and forwards without asking, so filtering has to happen before it.
 */
#include "game/diagnostics/c_debug.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/debug_lines.h"
#include "game/diagnostics/debug_data.h"

namespace game {

LogLevel CDebug::logLevel() {
    if (!loadConfig) ReadConfig();
    return logLevelCached;
}

// The function-local static subscribes once per process, however often the config is read again.
void CDebug::ReadConfig() {
    // Tests start each case with a blank engine; the level is read afresh after that.
    static const bool resetHooked = [] {
        engine::Engine::resetting().Subscribe([] {
            loadConfig = false;
            logLevelCached = LogLevel::None;
            engine::Log::SetStderrMinimum(engine::LogType::Log);
        });
        return true;
    }();
    (void)resetHooked;

    // Set before the outcome is known, so a failed read is reported once and not retried at every
    // log call.
    loadConfig = true;
    logLevelCached = LogLevel::None;
    const std::optional<std::string> text = engine::Resources::LoadText(pathConfig);
    std::string why;
    if (!text) {
        why = "the text resource is missing";
    } else if (auto data = DebugData::Parse(*text, why)) {
        logLevelCached = data->LogLevel;
        ApplyToStderr();
        return;
    }
    ApplyToStderr();
    // Written directly: the level that would filter it is the thing that failed.
    engine::Log::Error(Format("CDebug", "cannot read the log level from \"" + std::string(pathConfig) +
                                            "\" (" + why + "); the debug log is off"));
}

void CDebug::ApplyToStderr() {
    // Lines written straight to the engine log (services, start-up) follow the same level on stderr.
    // Errors always show there: with the debug log off, a damaged save must still be reported.
    using engine::LogType;
    // A level of None, or any other not named below, leaves only errors on stderr. The cached
    // level is used directly, so it must be set before this is called.
    LogType least = LogType::Error;
    if (engine::Application::isEditor() || logLevelCached == LogLevel::All)
        least = LogType::Log;
    else if (logLevelCached == LogLevel::Warning)
        least = LogType::Warning;
    engine::Log::SetStderrMinimum(least);
}

// The comparison relies on LogLevel values rising as more is let through. In the editor everything
// passes, even when the config could not be read.
bool CDebug::Passes(LogLevel least) {
    const LogLevel level = logLevel();
    return engine::Application::isEditor() || static_cast<int32_t>(level) >= static_cast<int32_t>(least);
}

const std::function<std::string(std::string_view)>& CDebug::prefixFormatting() {
    static const std::function<std::string(std::string_view)> f = [](std::string_view prefix) {
        std::string out;
        out.reserve(prefix.size() + 2);
        out += '[';
        out += prefix;
        out += ']';
        return out;
    };
    return f;
}

// Fills {0} with the bracketed prefix and {1} with the message in one pass over the pattern.
// Inserted text is not scanned again, so a message that itself contains "{0}" comes out unchanged.
std::string CDebug::Format(std::string_view prefix, std::string_view message) {
    const std::string bracketed = prefixFormatting()(prefix);
    std::string out;
    out.reserve(formatLog.size() + bracketed.size() + message.size());
    for (size_t i = 0; i < formatLog.size(); ++i) {
        if (formatLog.compare(i, 3, "{0}") == 0) {
            out += bracketed;
            // Together with the loop's own increment this skips the three characters of the
            // placeholder.
            i += 2;
        } else if (formatLog.compare(i, 3, "{1}") == 0) {
            out += message;
            i += 2;
        } else {
            out += formatLog[i];
        }
    }
    return out;
}

void CDebug::Write(engine::LogType type, std::string_view prefix, std::string_view message) {
    engine::Log::Write(type, Format(prefix, message));
}

void CDebug::DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, float duration,
                      bool depthTest) {
    // Lines appear only at the most verbose level or in the editor, and not when running headless.
    if (!Passes(LogLevel::All) || engine::Application::isHeadless()) return;
    engine::DebugLines::Add(start, end, color, duration);
}

void CDebug::DrawRay(const glm::vec3& start, const glm::vec3& dir, const glm::vec4& color, float duration,
                     bool depthTest) {
    // The direction is used at its full length, not normalized: from (1,0,0) with (0,2,0) the line
    // ends at (1,2,0).
    DrawLine(start, start + dir, color, duration, depthTest);
}

}  // namespace game
