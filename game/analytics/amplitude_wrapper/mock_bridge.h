#pragma once
// The bridge of builds that carry no analytics SDK (Android here, Linux and Windows): it only logs.
#include "game/analytics/amplitude_wrapper/logging_bridge.h"

namespace game::AmplitudeWrapper {

class MockBridge : public LoggingBridge {
public:
    MockBridge() : LoggingBridge("Mock") {}
};

}  // namespace game::AmplitudeWrapper
