/*
 * Fetches the consent settings and turns the outcome into static fields, events and stored
 * preferences. OnCreate builds the address and calls Init; the response goes through OnResponse to
 * Succeed and ApplyAnswer, or to FailRequest and TakeOfflinePath. The failure branch starts
 * RetryLater, which calls Init again, so the cycle goes on until an answer is usable. On the first
 * run either branch reaches LoadPlugin, which makes the component the lasting Instance and
 * releases the callbacks waiting on EndInit.
 */
#include "game/privacy/policy.h"

#include <cctype>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/net/http.h"
#include "game/config/game_config.h"
#include "game/privacy/android_bridge.h"
#include "game/privacy/native_bridge.h"
#include "game/privacy/privacy_answer.h"
#include "game/privacy/privacy_language.h"

namespace game::GDPRWrapper {
namespace {

// The flag outlives engine resets, as the subscription does, so creating more Policy components
// adds no further reset handlers.
void HookReset() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Engine::resetting().Subscribe([] { Policy::ResetStatics(); });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can be.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects a lower-case host without port or brackets, as IsAllowedBase prepares it.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8 written as four decimal parts.
    if (!host.starts_with("127.")) return false;
    int parts = 2, digits = 0;  // "127." is the first part and its dot
    for (size_t i = 4; i < host.size(); ++i) {
        if (host[i] == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(host[i])) && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

void StoreText(const char* key, const std::string& value) { engine::Prefs::SetString(key, value); }

}  // namespace

bool Policy::IsAllowedBase(std::string_view url) {
    const std::string u = Lower(url);
    if (u.starts_with("https://")) return u.size() > 8;
    if (!u.starts_with("http://")) return false;
    std::string authority = u.substr(7, u.find_first_of("/?#", 7) - 7);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    // An IPv6 host contains colons itself, so it is cut at the bracket instead of the port colon:
    // "[::1]:8080" gives "::1".
    if (authority.starts_with("[")) {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return IsLoopbackHost(host);
}

// Clearing the events drops their subscribers too, so listeners have to subscribe again after a
// reset. Per-component members such as first_run are not touched.
void Policy::ResetStatics() {
    HookReset();
    mpd.clear();
    pak.clear();
    requestTimeoutSeconds = 10;
    DebugMode = false;
    isInit = false;
    EndInit.Clear();
    Instance = nullptr;
    internet = true;
    main_privacy_domain.clear();
    jsonString.clear();
    show_on_start = false;
    for (auto* s :
         {&privacy_url, &tos_url, &eula_url, &start_text, &agree_button, &disagree_button, &title, &key_link})
        s->clear();
    isReady = false;
    isBasePolicyAccepted = false;
    isBasePolicyRequired = true;
    for (auto* e : {&Ready, &Shown, &Completed}) e->Clear();
    for (auto* e : {&Error, &Accepted, &Revoked}) e->Clear();
    NativeBridge::nativeBridge().SetDebugMode(false);
}

// --- Queries ---

std::string Policy::GetPrivacyUrl() { return NativeBridge::GetPrivacyUrl(); }
std::string Policy::GetEulaUrl() { return NativeBridge::GetEulaUrl(); }
std::string Policy::GetTosUrl() { return NativeBridge::GetTosUrl(); }
bool Policy::IsReady() { return NativeBridge::IsPolicyReady(); }
bool Policy::IsBasePolicyAccepted() { return NativeBridge::IsBasePolicyAccepted(); }
bool Policy::IsBasePolicyRequired() { return NativeBridge::IsBasePolicyRequired(); }

void Policy::IsInitPlugin(std::function<void()> callback) {
    if (!callback) return;
    // Runs directly in the caller, so an exception reaches the caller here; only the deferred call
    // below catches and logs it.
    if (isInit) {
        callback();
        return;
    }
    EndInit.Subscribe([callback = std::move(callback)] {
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Log::Exception(e.what());
        } catch (...) {
            engine::Log::Exception("unknown exception in a privacy start-up callback");
        }
    });
}

// Accepted comes before Completed, and the caller updates the consent flags first, as
// GDPRWindow::Accept does.
void Policy::EndAccepted(const std::string& type) {
    Accepted.Raise(type);
    Completed.Raise();
}

// Only raises events: isReady and the consent flags keep their values whatever name arrives.
void Policy::OnPolicyHandler(const std::string& eventName, const std::string& messageData) {
    auto debug = [](const std::string& line) {
        if (DebugMode) engine::Log::Info(std::string(kLogTag) + " " + line);
    };
    if (eventName == "policyReady") {
        debug("Policy ready event handled");
        Ready.Raise();
    } else if (eventName == "policyShown") {
        debug("Policy shown event handled");
        Shown.Raise();
    } else if (eventName == "policyError") {
        debug("Policy error event handled: " + messageData);
        Error.Raise(messageData);
    } else if (eventName == "policyAccepted") {
        debug("Policy accepted event handled: " + messageData);
        Accepted.Raise(messageData);
    } else if (eventName == "policyRevoked") {
        debug("Policy revoked event handled: " + messageData);
        Revoked.Raise(messageData);
    } else if (eventName == "policyCompleted") {
        debug("Policy completed event handled");
        Completed.Raise();
    }
}

// --- The request ---

void Policy::OnCreate() {
    HookReset();
    // The current value is passed as the fallback for a setting that is absent.
    mpd = GameConfig::GetString(kBaseUrlSetting, mpd);
    pak = GameConfig::GetString(kAppKeySetting, pak);
    valueLanguage = "&language=" + PrivacyLanguage::Code(engine::Application::systemLanguage());
    main_privacy_domain = mpd + valueKey + pak + valueLanguage;
    // Must precede Init, which can fail at once on a refused base, and FailRequest picks its log
    // form by this flag.
    DebugMode = EnableDebugLog;
    Init(main_privacy_domain);
}

void Policy::OnDestroy() { request_.Cancel(); }

void Policy::Init(const std::string& url) {
    // Tests the base rather than url. A refusal takes the ordinary failure path, so it is retried
    // as well.
    if (!IsAllowedBase(mpd)) {
        FailRequest(mpd.empty() ? "no privacy base address is configured"
                                : "the privacy base address " + mpd +
                                      " is not https (plain http is allowed only for a loopback host)");
        return;
    }
    // The reference becomes empty once the component is destroyed, so a late response is dropped
    // instead of reaching a dead object.
    engine::Ref<Policy> self = this;
    request_ = engine::Http::Get(url, requestTimeoutSeconds, [self](const engine::HttpResponse& r) {
        if (self) self->OnResponse(r);
    });
}

// Checks transport, then status, then body; the first failure leaves before ApplyAnswer can
// overwrite stored addresses.
void Policy::OnResponse(const engine::HttpResponse& response) {
    request_ = {};
    if (!response.ok) return FailRequest(response.error);
    if (!response.IsSuccessStatus()) return FailRequest("HTTP status " + std::to_string(response.statusCode));
    std::string why;
    const auto answer = ParsePrivacyAnswer(response.body, &why);
    if (!answer) return FailRequest("unusable privacy answer: " + why);
    Succeed(response, *answer);
}

void Policy::Succeed(const engine::HttpResponse& response, const PrivacyAnswer& answer) {
    if (DebugMode) engine::Log::Info(std::string(kLogTag) + " Request result: <color=green>Success</color>");
    jsonString = response.body;
    internet = true;
    isReady = true;
    // Lets the next failure after this success write its warning again.
    reported_ = false;
    // Handlers run before ApplyAnswer, so they see isReady as true but still the earlier addresses
    // and consent flags.
    Ready.Raise();
    ApplyAnswer(answer);
}

void Policy::FailRequest(const std::string& why) {
    if (DebugMode)
        engine::Log::Error(std::string(kLogTag) + " Request result: <color=red>" + why + "</color>");
    // Outside debug mode one plain line per run of failures, so a broken server is visible
    // without a line every retry.
    if (!DebugMode && !reported_)
        engine::Log::Warning("Privacy settings not loaded (" + why + "); retrying every 15 s");
    reported_ = true;
    internet = false;
    isReady = false;
    TakeOfflinePath();
}

void Policy::ApplyAnswer(const PrivacyAnswer& a) {
    show_on_start = a.show_on_start;
    start_text = a.start_text;
    agree_button = a.agree_button;
    disagree_button = a.disagree_button;
    title = a.title;
    key_link = a.key_link;
    privacy_url = a.privacy_url;
    eula_url = a.eula_url;
    tos_url = a.tos_url;
    StoreText(kPrivacyUrlKey, privacy_url);
    StoreText(kEulaUrlKey, eula_url);
    StoreText(kTosUrlKey, tos_url);
    engine::Prefs::Save();

    // Stored consent wins even when the server asks for the window. Otherwise show_on_start false
    // grants and stores consent without raising Accepted, and true opens the window only while
    // first_run holds. After an offline start first_run is false, so a later answer that asks for
    // consent leaves the flags as they are.
    if (engine::Prefs::GetString(kAcceptedKey) == "true") {
        isBasePolicyAccepted = true;
        isBasePolicyRequired = false;
    } else if (!show_on_start) {
        isBasePolicyAccepted = true;
        isBasePolicyRequired = false;
        StoreText(kAcceptedKey, "true");
        engine::Prefs::Save();
    } else if (first_run) {
        engine::Resources::Instantiate(kWindowTemplate);
        Shown.Raise();
    }
    if (first_run) LoadPlugin();
}

void Policy::TakeOfflinePath() {
    privacy_url = engine::Prefs::GetString(kPrivacyUrlKey);
    eula_url = engine::Prefs::GetString(kEulaUrlKey);
    tos_url = engine::Prefs::GetString(kTosUrlKey);
    // The first failure still loads the service, so callbacks given to IsInitPlugin run without a
    // network. Clearing first_run keeps later failures from repeating this.
    if (first_run) {
        LoadPlugin();
        first_run = false;
    }
    // LoadPlugin may just have destroyed this object as a duplicate; such a component must not
    // start a retry.
    if (IsPendingDestroy()) return;
    StopRoutine(retry_);
    retry_ = StartRoutine(RetryLater());
}

// Makes one attempt only. A further failure starts a new routine through TakeOfflinePath, and a
// success starts none, which ends the cycle.
engine::Routine Policy::RetryLater() {
    co_await engine::Seconds{kRetrySeconds};
    Init(main_privacy_domain);
}

void Policy::LoadPlugin() {
    if (pluginLoaded_) return;
    pluginLoaded_ = true;
    // Another live Policy already holds Instance, so this one removes its object and leaves isInit
    // and EndInit alone.
    if (Policy* live = Instance.Get(); live && live != this && !live->IsPendingDestroy()) {
        engine::Destroy(gameObject());
        return;
    }
    NativeBridge::SetDebugMode(DebugMode);
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // The name equals AddWrapperObject::kTemplate, so its search by name can find this object
    // instead of instantiating another.
    gameObject()->SetName(kObjectName);
    // Set before the event, so a callback that calls IsInitPlugin again is served at once instead
    // of subscribing to an event already being raised.
    isInit = true;
    EndInit.Raise();
}

}  // namespace game::GDPRWrapper
