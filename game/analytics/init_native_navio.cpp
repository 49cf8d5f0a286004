/*
 * Runs the native start from the first component created and keeps the outcome in class-wide
 * state, so later instances remove themselves.
 */
#include "game/analytics/init_native_navio.h"

#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/analytics/analytics_statics.h"

namespace game {

namespace {
// Used when `javaInit` is empty; its exception ends in OnCreate's catch and is logged like a
// failed start.
void NoJavaRuntime(const std::string&) {
    throw std::runtime_error(std::string("no Java runtime in this build to create ") +
                             InitNativeNavio::kJavaClass);
}
}  // namespace

// Also drops `javaInit`, so it must be assigned again before the next start.
void InitNativeNavio::ResetStatics() {
    json.clear();
    _isInit = false;
    javaInit = nullptr;
}

void InitNativeNavio::OnCreate() {
    AnalyticsStatics::EnsureResetHook();
    if (_isInit) {
        engine::Destroy(this);
        return;
    }
    // Set before loading, so a missing configuration or failed call is not retried until
    // ResetStatics.
    _isInit = true;
    engine::DontDestroyOnLoad(gameObject());
    json = engine::Resources::LoadText(kResource).value_or("");
    if (json.empty()) {
        engine::Log::Error("Cant read json file");
        return;
    }
    engine::Log::Error("Start init navio");
    try {
        (javaInit ? javaInit : NoJavaRuntime)(json);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Cant call init ") + e.what());
        return;
    }
    engine::Log::Error("init called");
}

}  // namespace game
