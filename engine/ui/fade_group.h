#pragma once
// Fades, locks or unblocks a whole subtree of widgets at once.
//   auto* g = panel->AddComponent<FadeGroup>();
//   g->alpha = 0.5f;              // every graphic below draws at half its own alpha
//   g->interactable = false;      // buttons below ignore clicks (and draw as disabled)
//   g->blocksRaycasts = false;    // touches pass through the whole subtree
// Nested groups multiply; a group with ignoreParentGroups starts afresh.
#include "engine/ui/ui_behaviour.h"

namespace engine {

class FadeGroup : public UiBehaviour {
public:
    FadeGroup() : UiBehaviour(UiKind::FadeGroup) {}

    // Clamped to 0..1 when applied.
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // This group's alpha times that of every enabled group above it.
    float EffectiveAlpha() const;
};

}  // namespace engine
