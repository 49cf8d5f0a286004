#pragma once
// A privacy service run against the development server in-process: the base address points
// at a path of the server, the service is made from its template, and the loop is stepped with
// short naps while the request runs on its thread.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "game/config/game_config.h"
#include "game/privacy/policy.h"
#include "game/scenes/service_views.h"
#include "tests/support/harness.h"
#include "tools/devserver/dev_server.h"

namespace privacy_test {

using game::GDPRWrapper::Policy;

inline const char* kKey = "6f1c2a9e-3b7d-4e58-9a0c-d2e4f6a8b1c3";

// Every event of the service, in order, as one word each.
struct EventLog {
    std::vector<std::string> seen;
    EventLog() {
        Policy::Ready += [this] { seen.push_back("Ready"); };
        Policy::Shown += [this] { seen.push_back("Shown"); };
        Policy::EndInit += [this] { seen.push_back("EndInit"); };
        Policy::Accepted += [this](const std::string& t) { seen.push_back("Accepted:" + t); };
        Policy::Completed += [this] { seen.push_back("Completed"); };
    }
};

class PrivacyRun {
public:
    explicit PrivacyRun(testing_support::Harness& h) : h_(h) {
        game::GameConfig::Reset();
        Policy::ResetStatics();  // also hooks the reset, so handlers set by a test go with it
        game::scenes::RegisterServiceTemplates();
    }
    ~PrivacyRun() { game::GameConfig::Reset(); }

    // Points the service at base (an address of the server, or any other) and creates it.
    Policy* Start(const std::string& base) {
        game::GameConfig::Override(Policy::kBaseUrlSetting, base);
        game::GameConfig::Override(Policy::kAppKeySetting, kKey);
        engine::Resources::Instantiate(Policy::kObjectName);
        return Policy::Instance.Get();
    }
    // Steps until the first answer or failure is handled (bounded).
    bool WaitLoaded() {
        return StepUntil([] { return Policy::isInit; });
    }
    template <class Pred> bool StepUntil(Pred done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            h_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

private:
    testing_support::Harness& h_;
};

}  // namespace privacy_test
