/*
 * Arranges for Run to be called once, on the next scene load after InstallStartupHook. HookState
 * holds the pending subscription, and an engine reset clears it together with policy, so the
 * following run can install the hook again.
 */
#include "game/privacy/add_wrapper_object.h"

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"

namespace game::GDPRWrapper {
namespace {
struct HookState {
    bool installed = false;
    engine::SubscriptionId sceneSub = 0;
    bool resetHooked = false;
};
HookState& State() {
    static HookState s;
    return s;
}
}  // namespace

bool AddWrapperObject::Installed() { return State().installed; }

void AddWrapperObject::InstallStartupHook() {
    HookState& s = State();
    // resetHooked is not cleared by the reset handler, because that subscription stays in place;
    // clearing it would add one more handler per run.
    if (!s.resetHooked) {
        s.resetHooked = true;
        engine::Engine::resetting().Subscribe([] {
            HookState& st = State();
            if (st.sceneSub) engine::SceneManager::sceneLoaded().Unsubscribe(st.sceneSub);
            st.sceneSub = 0;
            st.installed = false;
            policy = nullptr;
        });
    }
    if (s.installed) return;
    s.installed = true;
    s.sceneSub = engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene*) {
        HookState& st = State();
        // Unsubscribes before Run, so later scene loads do not trigger it again. installed stays
        // true, which makes a repeated install in the same run do nothing.
        engine::SceneManager::sceneLoaded().Unsubscribe(st.sceneSub);
        st.sceneSub = 0;
        Run();
    });
}

void AddWrapperObject::Run() {
    if (engine::SceneObject* found = engine::SceneObject::Find(kTemplate)) {
        policy = found;
        return;
    }
    // Without the template, policy keeps its previous value.
    if (!engine::Resources::HasTemplate(kTemplate)) return;
    policy = engine::Resources::Instantiate(kTemplate);
}

}  // namespace game::GDPRWrapper
