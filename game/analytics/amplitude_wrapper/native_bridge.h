#pragma once
// The one bridge in use, made on first use for the platform the application reports:
// iOSBridge on iOS, MacBridge on macOS, MockBridge everywhere else (Android, Linux, Windows).
//   NativeBridge::LogEvent("StartSession");
#include <cstdint>
#include <memory>
#include <string>

#include "game/analytics/amplitude_wrapper/i_native_bridge.h"

namespace game::AmplitudeWrapper {

class NativeBridge {
public:
    static bool GetDebugMode();
    // Always writes one line saying the new mode, whatever it is.
    static void SetDebugMode(bool debugMode);
    static void StartWithID(const std::string& ID);
    static void LogEvent(const std::string& eventName);
    static void LogEventWithData(const std::string& eventName, const EventData& data);
    static void SetUserProperty(const std::string& property, const std::string& value);
    static void SetOnceUserProperty(const std::string& property, const std::string& value);
    static void UnsetUserProperty(const std::string& property);
    static void AddUserProperty(const std::string& property, int32_t amount);
    static void AppendUserProperty(const std::string& property, const std::string& value);
    static void PrependUserProperty(const std::string& property, const std::string& value);
    static void SetUserProperties(const std::string& properties);
    static void ClearUserProperties();

    static INativeBridge& nativeBridge();
    // Forgets the bridge; the next use makes one for the platform then reported (engine reset).
    static void ResetStatics();

private:
    static inline std::unique_ptr<INativeBridge> bridge_;
};

}  // namespace game::AmplitudeWrapper
