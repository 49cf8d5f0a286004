/*
 * Keeps one pair of callbacks and runs one of them, chosen by the device's reachability or by the
 * reply to a page fetch. Check() stores the pair; CheckInternetConnection() takes none and uses
 * whatever the slots hold when the reply comes.
 */
#include "game/ads/internet_checker.h"

#include "engine/net/http.h"
#include "engine/net/network.h"
#include "game/config/game_config.h"

namespace game {

void InternetChecker::OnCreate() {
    GenericSingletonClass::OnCreate();
    // An object that is not the singleton instance stops here and does not read the setting.
    if (!IsInstance()) return;
    url = GameConfig::GetString(kUrlSetting, url);
}

void InternetChecker::OnDestroy() { checkRoutine.Cancel(); }

bool InternetChecker::IsInternetEnabled() {
    return engine::Network::Reachability() != engine::NetworkReachability::NotReachable;
}

void InternetChecker::Check(std::function<void()> success, std::function<void()> fail) {
    InternetChecker* checker = Instance();
    checker->OnSuccess = std::move(success);
    checker->OnFail = std::move(fail);
    if (IsInternetEnabled())
        checker->InternetAvailable();
    else
        checker->InternetIsNotAvailable();
}

void InternetChecker::CheckInternetConnection() {
    checkRoutine.Cancel();
    engine::Ref<InternetChecker> self = this;
    checkRoutine = engine::Http::Get(url, maxLoadTime, [self](const engine::HttpResponse& r) {
        if (!self) return;
        self->checkRoutine = {};
        // A page that answers at all proves the internet, except for these failures.
        const bool failed = !r.ok || r.statusCode == 400 || r.statusCode == 502 || r.body.empty();
        // A 500 reply with a body still counts as online if r.ok is set, while a 200 with an empty
        // body does not.
        if (failed)
            self->InternetIsNotAvailable();
        else
            self->InternetAvailable();
    });
}

void InternetChecker::InternetAvailable() {
    // Taken out and cleared first, so the callback can call Check() and store a new pair, and a
    // repeated result runs nothing.
    auto run = std::move(OnSuccess);
    OnSuccess = nullptr;
    if (run) run();
}

void InternetChecker::InternetIsNotAvailable() {
    auto run = std::move(OnFail);
    OnFail = nullptr;
    if (run) run();
}

}  // namespace game
