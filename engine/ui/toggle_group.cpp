/*
 * Tracks member toggles through Refs that may have become null and, when one reports being on,
 * switches the others off through SetIsOn, so their change events fire.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle is gone are dropped here too.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // Copy: a handler of the change events may join or leave the group.
    const auto members = toggles_;
    // Switching a toggle off does not call NotifyOn, so this loop does not start another by
    // itself.
    for (const auto& r : members)
        if (Toggle* t = r.Get(); t && t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    // Copied for the same reason as in NotifyOn.
    const auto members = toggles_;
    for (const auto& r : members)
        if (Toggle* t = r.Get()) t->SetIsOn(false);
}

}  // namespace engine
