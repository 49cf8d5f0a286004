#pragma once
// The game's icon, drawn like the rest of its art: the rocket silhouette on a round night sky
// with a golden rim. The window shows it; the installed desktop entry uses it as a PNG.
//   engine::TexturePtr icon = scenes::MakeAppIcon(256);
#include "engine/render/texture.h"

namespace game::scenes {

engine::TexturePtr MakeAppIcon(int size);

}  // namespace game::scenes
