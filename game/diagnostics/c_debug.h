#pragma once
// The framework's levelled debug log. The level comes once per run from the text resource
// "CDebug_config" ({"LogLevel": 0..3}); in the editor every line passes whatever the level.
//   CDebug::Log("PlayerPrefsHelper", "loaded");   // "<color=teal><b>[PlayerPrefsHelper]</b></color> :
//   loaded" CDebug::LogError("Saver", 42);                 // any value with a text form
//   CDebug::DrawRay(origin, dir, {1, 0, 0, 1}, 2); // a debug line in the windowed build
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/diagnostics/log_level.h"

namespace game {

class CDebug {
public:
    static constexpr std::string_view pathConfig = "CDebug_config";

    // `context` names the object the line is about; the engine log has no link target, so it
    // is accepted for the callers' sake and not written.
    template <class M>
    static void Log(std::string_view prefix, const M& message, const engine::Object* context = nullptr) {
        if (Passes(LogLevel::All)) Write(engine::LogType::Log, prefix, ToText(message));
    }
    template <class M>
    static void LogWarning(std::string_view prefix, const M& message,
                           const engine::Object* context = nullptr) {
        if (Passes(LogLevel::Warning)) Write(engine::LogType::Warning, prefix, ToText(message));
    }
    template <class M>
    static void LogError(std::string_view prefix, const M& message, const engine::Object* context = nullptr) {
        if (Passes(LogLevel::Error)) Write(engine::LogType::Error, prefix, ToText(message));
    }

    // Debug lines the windowed renderer draws for `duration` seconds (one frame when 0); nothing
    // headless. The engine's line list has no depth-test switch: `depthTest` is accepted only.
    static void DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color = {1, 1, 1, 1},
                         float duration = 0, bool depthTest = true);
    static void DrawRay(const glm::vec3& start, const glm::vec3& dir, const glm::vec4& color = {1, 1, 1, 1},
                        float duration = 0, bool depthTest = true);

    // The level in force; reads "CDebug_config" on first use. A missing or unreadable resource
    // gives None and one error line. Engine::ResetForTests makes the next call read it again.
    static LogLevel logLevel();
    // "PlayerPrefsHelper" -> "[PlayerPrefsHelper]".
    static const std::function<std::string(std::string_view)>& prefixFormatting();
    // The format filled with the bracketed prefix and the message, in one pass (braces inside
    // the prefix or message are kept as they are).
    static std::string Format(std::string_view prefix, std::string_view message);

private:
    static bool Passes(LogLevel least);
    static void Write(engine::LogType type, std::string_view prefix, std::string_view message);
    static void ReadConfig();
    static void ApplyToStderr();

    template <class M> static std::string ToText(const M& m) {
        if constexpr (std::is_pointer_v<M> && std::is_convertible_v<M, const char*>) {
            return m ? std::string(m) : std::string();
        } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
            return std::string(std::string_view(m));
        } else if constexpr (std::is_same_v<M, bool>) {
            return m ? "true" : "false";
        } else {
            std::ostringstream os;
            os.imbue(std::locale::classic());
            os << m;
            return os.str();
        }
    }

    static inline std::string formatLog = "<color=teal><b>{0}</b></color> : {1}";
    static inline bool loadConfig = false;
    static inline LogLevel logLevelCached = LogLevel::None;
};

}  // namespace game
