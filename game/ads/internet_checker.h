#pragma once
// Whether the device is online, before an action that needs the internet. The quick check
// reads the device's reachability and answers within the call; the slow check fetches a small
// page and runs the stored callbacks when it answers.
//   InternetChecker::Check([] { ShowVideo(); }, [] { TellOffline(); });
//   InternetChecker::Instance()->CheckInternetConnection();   // proof that the page answers
// The page address is the game configuration's "connectivityUrl".
#include <functional>
#include <string>

#include "engine/net/http_request.h"
#include "game/persistence/generic_singleton_class.h"

namespace game {

class InternetChecker : public GenericSingletonClass<InternetChecker> {
public:
    static constexpr const char* kUrlSetting = "connectivityUrl";

    std::string url;
    int32_t maxLoadTime = 10;  // seconds
    std::function<void()> OnSuccess = [] {};
    std::function<void()> OnFail = [] {};
    // The slow check in progress (a request handle; empty when none runs).
    engine::HttpRequest checkRoutine;

    // True for a carrier data network or a local area network; false with no reachability.
    static bool IsInternetEnabled();
    static void Check(std::function<void()> success, std::function<void()> fail);
    void CheckInternetConnection();
    void InternetAvailable();
    void InternetIsNotAvailable();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
