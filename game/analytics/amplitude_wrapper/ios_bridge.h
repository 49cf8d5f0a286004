#pragma once
// The iOS bridge; this build links no SDK, so it only logs under its own tag.
#include "game/analytics/amplitude_wrapper/logging_bridge.h"

namespace game::AmplitudeWrapper {

class iOSBridge : public LoggingBridge {
public:
    iOSBridge() : LoggingBridge("iOS") {}
};

}  // namespace game::AmplitudeWrapper
