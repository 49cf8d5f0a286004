/*
 * Forwards static calls to one shared bridge object, so callers need neither an instance nor the
 * concrete type.
 */
#include "game/privacy/native_bridge.h"

#include "engine/core/log.h"
#include "game/privacy/android_bridge.h"
#include "game/privacy/policy.h"

namespace game::GDPRWrapper {

// The only function here that names the concrete bridge; another implementation would be swapped
// in at this point. The local static is built on the first call, and later calls return the same
// object.
INativeBridge& NativeBridge::nativeBridge() {
    static AndroidBridge bridge;
    return bridge;
}

bool NativeBridge::GetDebugMode() { return nativeBridge().GetDebugMode(); }

// Policy::ResetStatics sets the flag on the bridge directly and so skips this log line.
void NativeBridge::SetDebugMode(bool debugMode) {
    nativeBridge().SetDebugMode(debugMode);
    engine::Log::Info(std::string(Policy::kLogTag) + " Set Debug Mode: " +
                      (debugMode ? "<color=green>True" : "<color=red>False") + "</color>");
}

std::string NativeBridge::GetPrivacyUrl() { return nativeBridge().GetPrivacyUrl(); }
std::string NativeBridge::GetEulaUrl() { return nativeBridge().GetEulaUrl(); }
std::string NativeBridge::GetTosUrl() { return nativeBridge().GetTosUrl(); }
bool NativeBridge::IsPolicyReady() { return nativeBridge().IsPolicyReady(); }
bool NativeBridge::IsBasePolicyAccepted() { return nativeBridge().IsBasePolicyAccepted(); }
bool NativeBridge::IsBasePolicyRequired() { return nativeBridge().IsBasePolicyRequired(); }

}  // namespace game::GDPRWrapper
