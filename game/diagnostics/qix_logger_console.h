#pragma once
// The hidden log console: it collects the engine's log lines (with their stack traces) and shows
// them in an immediate-GUI window, all of them or collapsed with repeat counts. Six taps on the
// hidden ButtonLogger open the password prompt; the right password opens the window, starts
// capture and stores "QixLogger", so later runs open the window by themselves until "Close".
// States: hidden (capture off), prompt open (capture off), window open (capture on).
//   SceneObject::Create("QixLoggerConsole")->AddComponent<QixLoggerConsole>();   // one survives
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace game {

class QixLoggerConsole : public engine::Component {
public:
    struct Log {
        std::string timestamp;  // "[" + time + "] ", or empty
        std::string message;
        std::string stackTrace;
        engine::LogType type = engine::LogType::Log;
        int32_t logCount = 1;
    };
    enum class WindowSize : int32_t { FullScreen = 0, HalfSize = 1 };
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    static constexpr const char* version = "1.0.8";
    static constexpr const char* windowTitle = "QixLoggerConsole";
    static constexpr int margin = 20;
    static constexpr int fontSize = 25;
    static constexpr size_t kMaxEntries = 300;
    static constexpr size_t kMaxPasswordLength = 25;
    static constexpr const char* kPrefsKey = "QixLogger";

    static inline engine::Ref<QixLoggerConsole> Instance;
    static inline bool customCodeEnable = false;
    static inline bool customCodeIsInit = false;
    static inline bool qixLoggerEnable = false;
    static inline bool enableConsole = true;
    static inline std::optional<std::vector<Log>> logs;
    static inline std::optional<std::vector<Log>> collapsedLogs;

    // Per console.
    float scrollPosition = 0;
    bool visible = false;
    bool password = false;
    bool isCollapsed = false;
    bool showStackTrace = false;
    WindowSize windowSize = WindowSize::FullScreen;
    Rect titleBarRect;
    std::optional<Rect> windowRect;

    static void ClearLogs();
    // One line into both lists (the receiver behind QixLogger::HandleLog).
    static void Capture(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    // The time at the head of a line ("[YYYY-MM-DD HH:MM:SS] ..."), as shown; nullopt without one.
    static std::optional<std::string> LeadingTime(const std::string& line);
    // The engine log stream feeds the console while attached.
    static bool captureAttached() { return logSub_ != 0; }
    static void ResetStatics();

    // The window's rectangle for this pass (screen W x H pixels), from the last one and the size.
    Rect LayoutWindow(float W, float H);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnGui() override;
    void OnDestroy() override;

private:
    static void Attach();
    static void Detach();
    void HandleUnlockRequest();
    void DrawPasswordPrompt(float W, float H);
    void DrawWindow(float W, float H);
    void DrawRows(float windowWidth);
    void DrawToolbar(float windowWidth);
    void ForgetTypedText();

    std::array<char, kMaxPasswordLength + 1> passwordForConsole{};
    bool focusPrompt_ = false;
    unsigned passwordFieldId_ = 0;  // the GUI's id of the field, whose edit state is wiped with the text
    static inline engine::SubscriptionId logSub_ = 0;
};

}  // namespace game
