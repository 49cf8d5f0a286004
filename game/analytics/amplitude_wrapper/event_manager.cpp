/*
 * Gates analytics calls before they reach the native bridge. A static call checks its name or text
 * argument, if it has one, forwards to NativeBridge and then notifies listeners on the live
 * manager. The first manager to start claims Instance, sets isInit and raises EndInit, which
 * releases the callbacks queued through IsInitPlugin. ResetStatics puts this shared state back to
 * its starting point.
 */
#include "game/analytics/amplitude_wrapper/event_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/analytics/amplitude_wrapper/native_bridge.h"
#include "game/analytics/analytics_statics.h"

namespace game::AmplitudeWrapper {

// The local static is built on first use, so a caller can subscribe before any manager exists.
engine::Event<>& EventManager::EndInit() {
    static engine::Event<> event;
    return event;
}

void EventManager::ResetStatics() {
    DebugMode = false;
    isInit = false;
    Instance = nullptr;
    // Drops callbacks still waiting, so a manager started after the reset does not run them.
    EndInit().Clear();
}

void EventManager::OnCreate() {
    AnalyticsStatics::EnsureResetHook();
    DebugMode = EnableDebugLog;
    // A later manager destroys its own object and leaves here, so Instance keeps its owner and
    // EndInit is not raised for it.
    if (Instance) {
        engine::Destroy(gameObject());
        return;
    }
    NativeBridge::SetDebugMode(DebugMode);
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // Set before the raise, so a callback that itself calls IsInitPlugin runs its argument at once
    // instead of subscribing to an event already being raised.
    isInit = true;
    EndInit().Raise();
}

// Exceptions differ by path: a callback run at once throws to the caller, while a queued one has
// its exception logged.
void EventManager::IsInitPlugin(EmptyEventHandler callback) {
    if (!callback) return;
    if (isInit) {
        callback();
        return;
    }
    EndInit().Subscribe([callback] {
        // Keeps a failing callback's exception from passing through Raise into OnCreate, whose
        // caller knows nothing of the callback.
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Log::Exception(e.what());
        } catch (...) {
            engine::Log::Exception("unknown exception in an analytics start-up callback");
        }
    });
}

bool EventManager::Valid(const std::string& value, const char* message) {
    if (!value.empty()) return true;
    if (DebugMode) engine::Log::Info(message);
    return false;
}

void EventManager::Raised() {
    // Without a live manager only this notification is skipped; the bridge has already received
    // the call.
    if (EventManager* m = Instance.Get()) m->LogEventEvent.Raise();
}

void EventManager::LogEvent(const std::string& eventName) {
    if (!Valid(eventName, "ERROR! Empty 'eventName' at Log Event")) return;
    NativeBridge::LogEvent(eventName);
    Raised();
}
void EventManager::LogEventWithData(const std::string& eventName, const EventData& data) {
    if (!Valid(eventName, "ERROR! Empty 'eventName' at Log Event")) return;
    NativeBridge::LogEventWithData(eventName, data);
    Raised();
}
// Only the property name is checked; an empty value is passed on.
void EventManager::SetUserProperty(const std::string& property, const std::string& value) {
    if (!Valid(property, "ERROR! Empty 'property' at Set User Property")) return;
    NativeBridge::SetUserProperty(property, value);
    Raised();
}
void EventManager::SetOnceUserProperty(const std::string& property, const std::string& value) {
    if (!Valid(property, "ERROR! Empty 'property' at Set Once User Property")) return;
    NativeBridge::SetOnceUserProperty(property, value);
    Raised();
}
void EventManager::UnsetUserProperty(const std::string& property) {
    if (!Valid(property, "ERROR! Empty 'property' at Unset User Property")) return;
    NativeBridge::UnsetUserProperty(property);
    Raised();
}
// The amount is not checked, so zero and negative numbers go through as given.
void EventManager::AddUserProperty(const std::string& property, int32_t amount) {
    if (!Valid(property, "ERROR! Empty 'property' at Add User Property")) return;
    NativeBridge::AddUserProperty(property, amount);
    Raised();
}
void EventManager::AppendUserProperty(const std::string& property, const std::string& value) {
    if (!Valid(property, "ERROR! Empty 'property' at Append User Property")) return;
    NativeBridge::AppendUserProperty(property, value);
    Raised();
}
void EventManager::PrependUserProperty(const std::string& property, const std::string& value) {
    if (!Valid(property, "ERROR! Empty 'property' at Prepend User Property")) return;
    NativeBridge::PrependUserProperty(property, value);
    Raised();
}
void EventManager::SetUserProperties(const std::string& properties) {
    if (!Valid(properties, "ERROR! Empty 'properties' at Set User Properties")) return;
    NativeBridge::SetUserProperties(properties);
    Raised();
}
void EventManager::ClearUserProperties() {
    NativeBridge::ClearUserProperties();
    Raised();
}

}  // namespace game::AmplitudeWrapper
