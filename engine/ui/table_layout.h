#pragma once
// Arranges its children in a table, from its rectangle's top-left corner: left to right, then
// downward row by row. A column is as wide as its widest child (at least cellSize.x), a row as
// tall as its tallest child; each child is aligned inside its cell by cellAlignment. Children
// get anchors at the table's top-left; their size is left alone.
//   auto* table = list->AddComponent<TableLayout>();
//   table->columns = 3;  table->cellSize = {120, 120};  table->spacing = {8, 8};
//   table->Reposition();                 // now
//   table->repositionNow = true;         // or during the next layout pass (this frame's UI step)
#include <glm/vec2.hpp>

#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_types.h"

namespace engine {

class TableLayout : public UiBehaviour {
public:
    TableLayout() : UiBehaviour(UiKind::TableLayout) {}

    // Cells per row; 0 puts every child in one row.
    int columns = 0;
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    // Offset of the first cell from the top-left corner (x right, y down), canvas units.
    glm::vec2 padding{0, 0};
    TextAnchor cellAlignment = TextAnchor::MiddleCenter;
    // Inactive children take no cell.
    bool hideInactive = true;
    // Set to reposition in the next layout pass; cleared when done.
    bool repositionNow = false;

    void Reposition();
};

}  // namespace engine
