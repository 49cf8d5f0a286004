#pragma once
// The shared body of the platform bridges: with debug mode on, each call writes one line
//   "[<color=green><b>Amplitude Wrapper</b></color>]: Call " + tag + ". Void: LogEvent. Event Name: x"
// and nothing else; with it off, calls do nothing.
#include <string>

#include "game/analytics/amplitude_wrapper/i_native_bridge.h"

namespace game::AmplitudeWrapper {

class LoggingBridge : public INativeBridge {
public:
    static constexpr const char* kPrefix = "[<color=green><b>Amplitude Wrapper</b></color>]: ";

    bool DebugMode() const override { return debugMode_; }
    void SetDebugMode(bool on) override { debugMode_ = on; }
    void StartWithID(const std::string& ID) override;
    void LogEvent(const std::string& eventName) override;
    void LogEventWithData(const std::string& eventName, const EventData& data) override;
    void SetUserProperty(const std::string& property, const std::string& value) override;
    void SetOnceUserProperty(const std::string& property, const std::string& value) override;
    void UnsetUserProperty(const std::string& property) override;
    void AddUserProperty(const std::string& property, int32_t amount) override;
    void AppendUserProperty(const std::string& property, const std::string& value) override;
    void PrependUserProperty(const std::string& property, const std::string& value) override;
    void SetUserProperties(const std::string& properties) override;
    void ClearUserProperties() override;

protected:
    explicit LoggingBridge(const char* tag) : tag_(tag) {}

private:
    void Write(const std::string& text) const;

    const char* tag_;
    bool debugMode_ = false;
};

}  // namespace game::AmplitudeWrapper
