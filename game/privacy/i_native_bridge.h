#pragma once
// What the privacy module asks of its platform side: the addresses and consent flags, with an
// optional debug line per answer.
#include <string>

namespace game::GDPRWrapper {

class INativeBridge {
public:
    virtual ~INativeBridge() = default;
    virtual bool GetDebugMode() const = 0;
    virtual void SetDebugMode(bool on) = 0;
    virtual std::string GetPrivacyUrl() = 0;
    virtual std::string GetEulaUrl() = 0;
    virtual std::string GetTosUrl() = 0;
    virtual bool IsPolicyReady() = 0;
    virtual bool IsBasePolicyAccepted() = 0;
    virtual bool IsBasePolicyRequired() = 0;
};

}  // namespace game::GDPRWrapper
