#pragma once
// Rocket silhouettes for the rocket-type buttons, white on transparent (tint with the image
// colour), and the framed button pictures the level controller swaps on selection.
#include "engine/render/texture.h"

namespace game::scenes {

enum class RocketGlyph { Classic, Arrow, Retro };

engine::SpritePtr MakeRocketGlyph(RocketGlyph kind, int height = 128);
// A rounded tile: plain for a rocket type that is not chosen, with a bright rim when it is.
engine::SpritePtr MakeTypeTile(bool selected, int size = 128);

}  // namespace game::scenes
