#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
//   auto* group = panel->AddComponent<ToggleGroup>();
//   musicToggle->SetGroup(group);  soundToggle->SetGroup(group);
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Every member off, each raising its change event (even when switching off is not allowed).
    void SetAllTogglesOff();
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `t` was switched on: switch the others off.
    void NotifyOn(Toggle* t);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
