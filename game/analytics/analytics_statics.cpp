/*
 * Joins the analytics modules' separate ResetStatics calls to the engine's resetting event through
 * one subscription, which a module requests when it starts up.
 */
#include "game/analytics/analytics_statics.h"

#include "engine/core/engine.h"
#include "game/analytics/amplitude_wrapper/add_wrapper_object.h"
#include "game/analytics/amplitude_wrapper/event_manager.h"
#include "game/analytics/amplitude_wrapper/native_bridge.h"
#include "game/analytics/analitics_bridge.h"
#include "game/analytics/analytics_dictionary_extensions.h"
#include "game/analytics/init_native_navio.h"
#include "game/analytics/show_screen_analytics_sender.h"

namespace game {

// ResetAll leaves the `hooked` flag alone, so a reset does not lead to a second subscription.
void AnalyticsStatics::EnsureResetHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Engine::resetting().Subscribe([] { ResetAll(); });
}

// A module's class-wide state takes part in an engine reset only if its ResetStatics is called
// here.
void AnalyticsStatics::ResetAll() {
    AnaliticsBridge::ResetStatics();
    AnalyticsDictionaryExtensions::ResetStatics();
    ShowScreenAnalyticsSender::ResetStatics();
    InitNativeNavio::ResetStatics();
    AmplitudeWrapper::EventManager::ResetStatics();
    AmplitudeWrapper::NativeBridge::ResetStatics();
    AmplitudeWrapper::AddWrapperObject::ResetStatics();
}

}  // namespace game
