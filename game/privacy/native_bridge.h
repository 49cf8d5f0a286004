#pragma once
// Static facade over the module's bridge, created on first use and kept for the process.
//   NativeBridge::SetDebugMode(true);            // always writes one line
//   std::string url = NativeBridge::GetTosUrl();
#include <memory>
#include <string>

#include "game/privacy/i_native_bridge.h"

namespace game::GDPRWrapper {

class NativeBridge {
public:
    static bool GetDebugMode();
    static void SetDebugMode(bool debugMode);
    static std::string GetPrivacyUrl();
    static std::string GetEulaUrl();
    static std::string GetTosUrl();
    static bool IsPolicyReady();
    static bool IsBasePolicyAccepted();
    static bool IsBasePolicyRequired();

    static INativeBridge& nativeBridge();
};

}  // namespace game::GDPRWrapper
