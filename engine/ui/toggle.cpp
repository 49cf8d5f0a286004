/*
 * Keeps a toggle's state, its graphic and its group in step: Set stores the state, then updates
 * the graphic, the group and last the listeners.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::OnCreate() {
    Selectable::OnCreate();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = g;
    if (!g) return;
    g->Register(this);
    if (isOn_) g->NotifyOn(this);
}

void Toggle::Click() {
    if (!IsInteractable()) return;
    ToggleGroup* g = group_.Get();
    // Clicking the lit member of a strict group does nothing, so one stays on.
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // Stored first, so the group and the listeners read the new state.
    isOn_ = on;
    ShowGraphic();
    if (on)
        if (ToggleGroup* g = group_.Get()) g->NotifyOn(this);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* gr = graphic.Get()) gr->SetEnabled(isOn_);
}

}  // namespace engine
