#pragma once
// The privacy module's start-up hook: once, right after the first scene of the run has loaded,
// it finds the active "GDPRWrapper" object or instantiates the "GDPRWrapper" template, whose
// Policy component starts the request.
//   AddWrapperObject::InstallStartupHook();   // before the first scene loads
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game::GDPRWrapper {

class AddWrapperObject {
public:
    static inline engine::Ref<engine::SceneObject> policy;
    static constexpr const char* kTemplate = "GDPRWrapper";

    static void InstallStartupHook();
    // The hook's work; also callable directly (tests).
    static void Run();
    // Whether the hook has run or is waiting for the first scene in this run.
    static bool Installed();
};

}  // namespace game::GDPRWrapper
