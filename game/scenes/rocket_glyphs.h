#pragma once
// Rocket silhouettes for the rocket-type buttons, white on transparent (tint with the image
// colour), pictures of the section variants, and the framed button pictures the level
// controller swaps on selection.
#include "engine/render/texture.h"

namespace game::scenes {

enum class RocketGlyph { Classic, Arrow, Retro };

engine::SpritePtr MakeRocketGlyph(RocketGlyph kind, int height = 128);
// A picture of one section variant of the assembled rocket, in its colours with a dark outline
// (section 0 the top, 1 the centre, 2 the bottom; variants 0..2 as the rocket models build them),
// for the builder's choice keys. Out-of-range values give the nearest.
engine::SpritePtr MakeSectionGlyph(int section, int variant, int size = 96);
// A rounded tile: plain for a rocket type that is not chosen, with a bright rim when it is.
engine::SpritePtr MakeTypeTile(bool selected, int size = 128);

}  // namespace game::scenes
