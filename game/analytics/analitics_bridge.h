#pragma once
// The one entry through which game code sends analytics events. It drops an immediate repeat of
// the last event name (within 1 s of real time) and hands the rest to the active logger. The
// first bridge created (placed in the start-up scene) survives scene loads, switches player builds
// to the service wrapper and sends "InitBalance" and "StartSession"; every live bridge sends
// "EndSession" at quit. Later bridges stay inert.
//   AnaliticsBridge::LogEvent("Button_Play");
//   AnaliticsBridge::LogEventWithData("Show_Screen", {{"Screen_Name", "Menu"}});
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/analytics/event_data.h"
#include "game/analytics/i_analytics_logger.h"

namespace game {

class AnaliticsBridge : public engine::Component {
public:
    static constexpr double kRepeatWindow = 1.0;

    static void LogEvent(const std::string& eventName);
    static void LogEventWithData(const std::string& eventName, const EventData& data);
    // Would the filter let this name through now (changes nothing).
    static bool IsPossibleSendEvent(const std::string& eventName);
    // The filter: true records the name and the time.
    static bool PossibleSendEvent(const std::string& eventName);

    static bool isInited() { return isInited_; }
    static IAnalyticsLogger& analyticsLogger() { return *analyticsLogger_; }
    static void SetAnalyticsLogger(std::unique_ptr<IAnalyticsLogger> logger);
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnAppQuit() override;

private:
    static inline bool isInited_ = false;
    static inline std::string lastEventName;
    static inline double timeLastEvent = 0;
    static std::unique_ptr<IAnalyticsLogger> analyticsLogger_;
};

}  // namespace game
