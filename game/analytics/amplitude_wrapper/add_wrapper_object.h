#pragma once
// Start-up hook of the analytics service wrapper: once, right after the first scene of the run
// has loaded, it takes the scene's active "AmplitudeWrapper" object or instantiates the template
// of that name (an object carrying the EventManager, with its settings from the game
// configuration: "amplitude_debug_log", "amplitude_id_ios", "amplitude_id_mac").
//   AddWrapperObject::Install();   // with the build list, before the first scene loads
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game::AmplitudeWrapper {

class AddWrapperObject {
public:
    static constexpr const char* kTemplate = "AmplitudeWrapper";
    static inline engine::Ref<engine::SceneObject> amplitude;

    // Registers the template and arms the hook for the next scene load (again after a reset).
    static void Install();
    // The hook's work; Install runs it after the first load.
    static void Run();
    static void ResetStatics();

private:
    static inline bool armed_ = false;
};

}  // namespace game::AmplitudeWrapper
