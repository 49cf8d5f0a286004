#pragma once
// Loads every registered saver when it is created and saves them all each time it is disabled
// (which includes its destruction) and when the application quits while it is enabled.
//   auto* box = obj->AddComponent<SaverContainer>();   // inside the scene build, so the list
//   box->saverControllers = {scoreSaver, rocketSaver}; // is in place before the creation step
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/persistence/saver_controller.h"

namespace game {

class SaverContainer : public engine::Component {
public:
    std::vector<engine::Ref<SaverController>> saverControllers;

    // In list order; savers destroyed meanwhile are skipped. An exception from one saver ends
    // the loop and reaches the caller.
    void LoadAll();
    void SaveAll();
    void ClearSave();

protected:
    // The engine's hooks have no caller to hand an exception to: it is logged there instead.
    void OnCreate() override;
    void OnDisable() override;
    // The engine does not disable components when the run ends: the quit notice stands in.
    void OnAppQuit() override;

private:
    template <class Fn> void ForEachSaver(Fn fn) {
        const auto savers = saverControllers;  // a saver may edit the list
        for (const auto& s : savers)
            if (SaverController* c = s.Get()) fn(*c);
    }
    void RunFromHook(void (SaverContainer::*step)(), const char* what);

    bool savedForQuit_ = false;  // a teardown after the quit notice must not save a second time
};

}  // namespace game
