#pragma once
// The bridge in use on every platform: it holds no state but its debug flag and answers from
// Policy's class-wide fields, writing one information line per answer in debug mode.
#include "game/privacy/i_native_bridge.h"

namespace game::GDPRWrapper {

class AndroidBridge : public INativeBridge {
public:
    bool DebugMode = false;

    bool GetDebugMode() const override { return DebugMode; }
    void SetDebugMode(bool on) override { DebugMode = on; }
    std::string GetPrivacyUrl() override;
    std::string GetEulaUrl() override;
    std::string GetTosUrl() override;
    bool IsPolicyReady() override;
    bool IsBasePolicyAccepted() override;
    bool IsBasePolicyRequired() override;

private:
    void Debug(const std::string& what) const;
};

}  // namespace game::GDPRWrapper
