#pragma once
// The analytics service wrapper's entry: checks each call's name argument, hands valid calls to
// the platform bridge and raises LogEventEvent after each one it handed on. An empty name is
// dropped (with a message in debug mode). Usable before any manager exists; the first manager
// created (from the "AmplitudeWrapper" template) sets the debug mode and survives scene loads.
//   EventManager::LogEventWithData("Show_Screen", {{"Screen_Name", "Menu"}});
//   EventManager::IsInitPlugin([] { ... });   // now, or once the first manager is up
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/analytics/event_data.h"

namespace game::AmplitudeWrapper {

using EmptyEventHandler = std::function<void()>;

class EventManager : public engine::Component {
public:
    bool EnableDebugLog = false;
    std::string AmplitudeIDForIOS;
    std::string AmplitudeIDForMac;
    engine::Event<> LogEventEvent;

    static inline bool DebugMode = false;
    static inline bool isInit = false;
    static inline engine::Ref<EventManager> Instance;
    static engine::Event<>& EndInit();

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
    static void IsInitPlugin(EmptyEventHandler callback);

    static void ResetStatics();

protected:
    void OnCreate() override;

private:
    // False (and the message in debug mode) when `value` is empty.
    static bool Valid(const std::string& value, const char* message);
    static void Raised();
};

}  // namespace game::AmplitudeWrapper
