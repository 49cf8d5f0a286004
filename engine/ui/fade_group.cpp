/*
 * Multiplies a group's clamped alpha by those of enabled groups on its ancestors, walking up the
 * transforms.
 */
#include "engine/ui/fade_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

float FadeGroup::EffectiveAlpha() const {
    float a = std::clamp(alpha, 0.0f, 1.0f);
    if (ignoreParentGroups) return a;
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const auto* g = static_cast<const FadeGroup*>(AsUiKind(c.get(), UiKind::FadeGroup));
            if (!g || !g->enabled()) continue;
            a *= std::clamp(g->alpha, 0.0f, 1.0f);
            // Checked after multiplying, so this group still counts: 0.5 below 0.4 gives 0.2.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace engine
