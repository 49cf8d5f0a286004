#pragma once
// The privacy-consent service. On creation it asks the privacy server for this application's
// consent settings in the device's language, then shows the consent window, gives consent
// silently, or does nothing, and remembers the three document addresses for offline starts.
// While the server cannot be used it retries every 15 s of game time.
//   Policy::IsInitPlugin([] { ShowTerms(Policy::GetTosUrl()); });
//   Policy::Accepted += [](const std::string& type) { ... };
// The request base and the application key come from the game configuration ("privacyBaseUrl",
// "privacyAppKey"); a base that is not https is used only for a loopback host.
// An HTTP error status, a body that is not a JSON object, or a key of the wrong type is handled
// like an unreachable server (the offline path): nothing stored is changed and the retry goes on.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/net/http_request.h"

namespace game::GDPRWrapper {

struct PrivacyAnswer;

class Policy : public engine::Component {
public:
    // Scene settings and per-component state.
    bool EnableDebugLog = false;
    std::string valueKey = "?key=";
    std::string valueLanguage = "&language=";
    bool first_run = true;

    // Class-wide state.
    static inline std::string mpd;
    static inline std::string pak;
    static inline bool DebugMode = false;
    static inline bool isInit = false;
    static inline engine::Event<> EndInit;
    static inline engine::Ref<Policy> Instance;
    static inline bool internet = true;
    static inline std::string main_privacy_domain;
    static inline std::string jsonString;
    static inline bool show_on_start = false;
    static inline std::string privacy_url, tos_url, eula_url;
    static inline std::string start_text, agree_button, disagree_button, title, key_link;
    static inline bool isReady = false;
    static inline bool isBasePolicyAccepted = false;
    static inline bool isBasePolicyRequired = true;

    static inline engine::Event<> Ready;
    static inline engine::Event<> Shown;
    static inline engine::Event<const std::string&> Error;
    static inline engine::Event<const std::string&> Accepted;
    static inline engine::Event<const std::string&> Revoked;
    static inline engine::Event<> Completed;

    static constexpr const char* kAcceptedKey = "basePolicyAcceptedUser";
    static constexpr const char* kPrivacyUrlKey = "privacy_url";
    static constexpr const char* kEulaUrlKey = "eula_url";
    static constexpr const char* kTosUrlKey = "tos_url";
    static constexpr const char* kWindowTemplate = "GDPRWindow/GDPRWindow";
    static constexpr const char* kObjectName = "GDPRWrapper";
    static constexpr const char* kLogTag = "[<color=green><b>GDPRWrapper</b></color>]";
    // Game configuration keys.
    static constexpr const char* kBaseUrlSetting = "privacyBaseUrl";
    static constexpr const char* kAppKeySetting = "privacyAppKey";
    // The request's time limit: 10 s (tests shorten it to try a slow server quickly).
    static inline double requestTimeoutSeconds = 10;
    static constexpr float kRetrySeconds = 15;

    static std::string GetPrivacyUrl();
    static std::string GetEulaUrl();
    static std::string GetTosUrl();
    static bool IsReady();
    static bool IsBasePolicyAccepted();
    static bool IsBasePolicyRequired();
    // Runs callback now when the service has loaded, otherwise once it loads (what it throws
    // is logged as an exception).
    static void IsInitPlugin(std::function<void()> callback);
    static void EndAccepted(const std::string& type);
    // Entry for a native privacy component reporting its events by name; unknown names are ignored.
    static void OnPolicyHandler(const std::string& eventName, const std::string& messageData);

    // https for any host; http only for 127.0.0.0/8, ::1 and localhost (a local test server).
    static bool IsAllowedBase(std::string_view url);
    // Every class-wide value back to its start; the engine's reset runs it once a Policy was made
    // or this was called.
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Init(const std::string& url);
    void OnResponse(const engine::HttpResponse& response);
    void Succeed(const engine::HttpResponse& response, const PrivacyAnswer& answer);
    void FailRequest(const std::string& why);
    void ApplyAnswer(const PrivacyAnswer& answer);
    void TakeOfflinePath();
    void LoadPlugin();
    engine::Routine RetryLater();

    engine::HttpRequest request_;
    engine::RoutineHandle retry_;
    bool pluginLoaded_ = false;
    bool reported_ = false;  // a failure was logged since the last success
};

}  // namespace game::GDPRWrapper
