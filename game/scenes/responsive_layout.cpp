/*
 * Applies one of two rectangle placements by screen shape: on enable without condition, and on
 * update only when the orientation differs from the one kept in applied_.
 */
#include "game/scenes/responsive_layout.h"

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/table_layout.h"

namespace game::ui {

// A square screen counts as landscape.
bool ResponsiveLayout::IsPortrait() { return engine::Screen::height() > engine::Screen::width(); }

void ResponsiveLayout::Apply(bool portraitScreen) {
    applied_ = portraitScreen ? 1 : 0;
    const RectPlacement& p = portraitScreen ? portrait : landscape;
    auto* rt = engine::RectTransform::Of(gameObject());
    rt->SetAnchor(p.anchor);
    rt->anchoredPosition = p.pos;
    if (p.size.x > 0 && p.size.y > 0) rt->sizeDelta = p.size;
    if (p.tableColumns >= 0)
        if (auto* table = GetComponent<engine::TableLayout>()) {
            table->columns = p.tableColumns;
            table->repositionNow = true;
        }
}

void ResponsiveLayout::OnEnable() { Apply(IsPortrait()); }

void ResponsiveLayout::OnUpdate() {
    const int now = IsPortrait() ? 1 : 0;
    // A placement edited while in use shows only after a turn, a re-enable or a direct Apply call.
    if (now != applied_) Apply(now == 1);
}

}  // namespace game::ui
