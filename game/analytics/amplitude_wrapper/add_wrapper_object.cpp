/*
 * Brings the analytics manager object into the game after the first scene load. Install registers
 * the template and subscribes a one-shot handler, and that handler calls Run while armed_ is set.
 * Run reuses an object already found by name, or else instantiates the template.
 */
#include "game/analytics/amplitude_wrapper/add_wrapper_object.h"

#include <memory>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "game/analytics/amplitude_wrapper/event_manager.h"
#include "game/analytics/analytics_statics.h"
#include "game/config/game_config.h"

namespace game::AmplitudeWrapper {

namespace {
engine::SceneObject* MakeWrapper() {
    auto* obj = engine::SceneObject::Create(AddWrapperObject::kTemplate);
    auto* manager = obj->AddComponent<EventManager>();
    manager->EnableDebugLog = GameConfig::GetBool("amplitude_debug_log", false);
    manager->AmplitudeIDForIOS = GameConfig::GetString("amplitude_id_ios", "");
    manager->AmplitudeIDForMac = GameConfig::GetString("amplitude_id_mac", "");
    return obj;
}
}  // namespace

void AddWrapperObject::Install() {
    AnalyticsStatics::EnsureResetHook();
    if (!engine::Resources::HasTemplate(kTemplate))
        engine::Resources::RegisterTemplate(kTemplate, MakeWrapper);
    // The flag stays true after the hook has run, so further calls add no second handler until
    // ResetStatics clears it.
    if (armed_) return;
    armed_ = true;
    // The handler needs its own subscription id, which is known only once Subscribe returns, so
    // both sides share a heap slot that is filled in afterwards.
    auto id = std::make_shared<engine::SubscriptionId>(0);
    *id = engine::SceneManager::sceneLoaded().Subscribe([id](engine::Scene*) {
        engine::SceneManager::sceneLoaded().Unsubscribe(*id);
        if (armed_) Run();
    });
}

void AddWrapperObject::Run() {
    amplitude = engine::SceneObject::Find(kTemplate);
    if (!amplitude) amplitude = engine::Resources::Instantiate(kTemplate);
}

void AddWrapperObject::ResetStatics() {
    // A pending hook stays subscribed but finds itself disarmed.
    armed_ = false;
    amplitude = nullptr;
}

}  // namespace game::AmplitudeWrapper
