#pragma once
// The macOS bridge; this build links no SDK, so it only logs under its own tag.
#include "game/analytics/amplitude_wrapper/logging_bridge.h"

namespace game::AmplitudeWrapper {

class MacBridge : public LoggingBridge {
public:
    MacBridge() : LoggingBridge("macOS") {}
};

}  // namespace game::AmplitudeWrapper
