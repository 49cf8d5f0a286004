#pragma once
// What the game may ask of the running application: platform identity, editor flag, device
// language and identifier, data folder, quit, opening web addresses, pause/quit notifications.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    Android,
    IPhonePlayer,
    WebGL
};

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

class Application {
public:
    static RuntimePlatform platform() { return platform_; }
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static std::string_view PlatformName(RuntimePlatform p);
    static std::optional<RuntimePlatform> ParsePlatform(
        std::string_view s);  // "android", "ios", "linux", ...
    static bool isMobilePlatform() {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
    }

    static bool isEditor() { return editor_; }
    static void SetEditor(bool on) { editor_ = on; }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool on) { headless_ = on; }

    static SystemLanguage systemLanguage() { return language_; }
    static void SetSystemLanguage(SystemLanguage l) { language_ = l; }
    static std::string_view LanguageName(SystemLanguage l);
    // Accepts a language name ("Russian"), an ISO code ("ru") or a locale ("ru_RU.UTF-8").
    static std::optional<SystemLanguage> ParseLanguage(std::string_view s);
    // From LC_ALL / LC_MESSAGES / LANG; English when none is set, Unknown when unrecognised.
    static SystemLanguage LanguageFromEnvironment();

    static void SetProductName(std::string name) { product_ = std::move(name); }
    static const std::string& productName() { return product_; }
    // Stable per machine: a digest of the machine's identity with the product name; where the
    // machine has none, a random identifier kept in the data folder.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id) { deviceId_ = std::move(id); }
    // The identifier kept as device-id in folder (32 hex digits), made and written atomically
    // with mode 0600 when there is none; a file of another form is kept aside and reported.
    static std::string LoadOrCreateDeviceId(const std::string& folder);
    static bool IsDeviceId(std::string_view id);

    // $XDG_DATA_HOME/<product> or $HOME/.local/share/<product>; empty when neither is set.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string p) { dataPath_ = std::move(p); }

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuitRequest() { quitRequested_ = false; }

    // Opens an http(s) address in the desktop's browser, without a shell. Anything else is
    // refused and logged. Returns whether a browser was started.
    static bool OpenURL(std::string_view url);
    static bool IsWebUrl(std::string_view url);
    // Tests replace the launcher to see what would be opened.
    static void SetUrlOpener(std::function<bool(const std::string&)> f) { opener_ = std::move(f); }

    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int v) { sleepTimeout_ = v; }  // no effect on desktop
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int v) { targetFrameRate_ = v; }

    static Event<bool>& pauseChanged();
    static Event<>& quitting();
    // Backend side: delivers the notifications to the event and to every component.
    static void NotifyPause(bool paused);
    static void NotifyQuit();

private:
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    static inline bool editor_ = false, headless_ = false, quitRequested_ = false;
    static inline SystemLanguage language_ = SystemLanguage::English;
    static inline std::string product_ = "app", deviceId_, dataPath_;
    static inline int sleepTimeout_ = -2, targetFrameRate_ = -1;
    static inline std::function<bool(const std::string&)> opener_;
};

}  // namespace engine
