#pragma once
// Starts the native analytics library once per process with the configuration text resource
// "bridge_analytics_config". The library lives behind the engine's Java bridge, which exists only
// in Android builds: elsewhere the start fails with "Cant call init ..." and the game goes on.
// Progress and failures go to the error channel, as the library's own tooling expects.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace game {

class InitNativeNavio : public engine::Component {
public:
    static constexpr const char* kJavaClass = "com.veltrano.bridgeanalytics.BridgeAnalytics";
    static constexpr const char* kResource = "bridge_analytics_config";
    static constexpr const char* kInitMethod = "init";
    static constexpr const char* kActivityField = "currentActivity";
    static constexpr const char* kContextMethod = "getApplicationContext";

    static inline std::string json;
    static bool isInit() { return _isInit; }

    // Creates the Java object, takes the application context and calls "init" with it and the
    // configuration; throws with the reason on failure. Without a Java runtime it always throws.
    static inline std::function<void(const std::string& config)> javaInit;
    static void ResetStatics();

protected:
    void OnCreate() override;

private:
    static inline bool _isInit = false;
};

}  // namespace game
