#pragma once
// Common base of the rocket customization components; it declares nothing of its own.
#include "engine/core/component.h"

namespace game {

class AbstractCustomize : public engine::Component {};

}  // namespace game
