/*
 * Lays the children out as a table in three steps: collect the cells, measure each column and row,
 * then place each child inside its cell. Sizes are read before the anchors change, because both
 * steps that follow use them.
 */
#include "engine/ui/table_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void TableLayout::Reposition() {
    repositionNow = false;
    std::vector<RectTransform*> cells;
    for (Transform* child : transform()->children()) {
        SceneObject* obj = child->gameObject();
        if (hideInactive && !obj->activeSelf()) continue;
        // Adds a RectTransform to a child that has none, so each collected child can be placed.
        cells.push_back(RectTransform::Of(obj));
    }
    // Also keeps cols from being zero in the divisions below.
    if (cells.empty()) return;

    // Anchor every child at the table's top-left corner, keeping its current size.
    std::vector<glm::vec2> sizes;
    sizes.reserve(cells.size());
    for (RectTransform* rt : cells) {
        const bool point = rt->anchorMin == rt->anchorMax;
        // A stretched child's sizeDelta is only the difference from its anchor span, so its
        // laid-out size is used once there is one.
        const glm::vec2 size = point || !rt->laidOut() ? rt->sizeDelta : rt->rectSize();
        rt->SetAnchor({0, 1});
        rt->sizeDelta = size;
        sizes.push_back(size);
    }

    const size_t cols = columns > 0 ? static_cast<size_t>(columns) : cells.size();
    // Rounds up: 7 cells in 3 columns make 3 rows.
    const size_t rows = (cells.size() + cols - 1) / cols;
    std::vector<float> widths(cols, cellSize.x), heights(rows, cellSize.y);
    for (size_t i = 0; i < cells.size(); ++i) {
        widths[i % cols] = std::max(widths[i % cols], sizes[i].x);
        heights[i / cols] = std::max(heights[i / cols], sizes[i].y);
    }

    const float alignX = static_cast<float>(HorizontalIndex(cellAlignment)) * 0.5f;
    const float alignY = static_cast<float>(VerticalIndex(cellAlignment)) * 0.5f;
    float top = padding.y;
    for (size_t r = 0; r < rows; ++r) {
        float left = padding.x;
        for (size_t c = 0; c < cols; ++c) {
            const size_t i = r * cols + c;
            if (i >= cells.size()) break;
            RectTransform* rt = cells[i];
            const glm::vec2 size = sizes[i];
            const float x = left + (widths[c] - size.x) * alignX;
            const float y = top + (heights[r] - size.y) * alignY;  // downward from the top edge
            // Anchored positions run upward, so the downward offset is negated. A centred-pivot
            // child of (100, 50) at x = y = 0 lands at (50, -25).
            rt->anchoredPosition = {x + rt->pivot.x * size.x, -y - (1 - rt->pivot.y) * size.y};
            left += widths[c] + spacing.x;
        }
        top += heights[r] + spacing.y;
    }
}

}  // namespace engine
