/*
 * Defines the interface through which NativeBridge drives whichever platform bridge it has chosen.
 * The event and property calls return nothing, so a caller gets no result to act on. The debug
 * mode can be both set and read back, so an implementation has to remember it.
 */
#pragma once
// What a platform bridge of the analytics service offers. The bridges of this build only log.
#include <cstdint>
#include <string>

#include "game/analytics/event_data.h"

namespace game::AmplitudeWrapper {

class INativeBridge {
public:
    // NativeBridge owns its bridge through a unique_ptr to this base, so deleting it needs a
    // virtual destructor.
    virtual ~INativeBridge() = default;
    virtual bool DebugMode() const = 0;
    virtual void SetDebugMode(bool on) = 0;
    virtual void StartWithID(const std::string& ID) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEventWithData(const std::string& eventName, const EventData& data) = 0;
    virtual void SetUserProperty(const std::string& property, const std::string& value) = 0;
    virtual void SetOnceUserProperty(const std::string& property, const std::string& value) = 0;
    virtual void UnsetUserProperty(const std::string& property) = 0;
    virtual void AddUserProperty(const std::string& property, int32_t amount) = 0;
    virtual void AppendUserProperty(const std::string& property, const std::string& value) = 0;
    virtual void PrependUserProperty(const std::string& property, const std::string& value) = 0;
    virtual void SetUserProperties(const std::string& properties) = 0;
    virtual void ClearUserProperties() = 0;
};

}  // namespace game::AmplitudeWrapper
