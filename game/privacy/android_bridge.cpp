/*
 * Answers the module's address and consent queries straight from Policy's static fields. Each
 * getter passes a description to Debug and then returns the same field, so a query changes no
 * state. Nothing is cached: an answer reflects what Policy holds at that moment, including
 * addresses restored after a failed request.
 */
#include "game/privacy/android_bridge.h"

#include "engine/core/log.h"
#include "game/privacy/policy.h"

namespace game::GDPRWrapper {
namespace {
std::string Flag(bool v) { return v ? "True" : "False"; }
}  // namespace

// Tests the bridge's own flag, which Policy::LoadPlugin sets from Policy::DebugMode through
// NativeBridge. Callers build the text even when the flag is off.
void AndroidBridge::Debug(const std::string& what) const {
    if (DebugMode) engine::Log::Info(std::string(Policy::kLogTag) + " Call Android. " + what);
}

std::string AndroidBridge::GetPrivacyUrl() {
    Debug("Request for Privacy url: " + Policy::privacy_url);
    return Policy::privacy_url;
}
std::string AndroidBridge::GetEulaUrl() {
    Debug("Request for Eula url: " + Policy::eula_url);
    return Policy::eula_url;
}
std::string AndroidBridge::GetTosUrl() {
    Debug("Request for Tos url: " + Policy::tos_url);
    return Policy::tos_url;
}
bool AndroidBridge::IsPolicyReady() {
    Debug("Policy window is ready to show: " + Flag(Policy::isReady));
    return Policy::isReady;
}
bool AndroidBridge::IsBasePolicyAccepted() {
    Debug("Base policy is ready for display: " + Flag(Policy::isBasePolicyAccepted));
    return Policy::isBasePolicyAccepted;
}
bool AndroidBridge::IsBasePolicyRequired() {
    Debug("Request to show base policy: " + Flag(Policy::isBasePolicyRequired));
    return Policy::isBasePolicyRequired;
}

}  // namespace game::GDPRWrapper
