#pragma once
// Clips its object's graphics and everything below to its rectangle, for drawing and for the
// pointer. Nested masks intersect. Rotated rectangles clip by their bounding box.
//   viewport->AddComponent<RectMask>();
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectMask : public UiBehaviour {
public:
    RectMask() : UiBehaviour(UiKind::RectMask) {}
};

}  // namespace engine
