#pragma once
// The one place that hands every mission section builder to the level scene, in order: the
// shared HUD first, then the sections by index. Call once before the level first builds (the
// build list does); calling it again adds nothing.
namespace game {

void RegisterMissionSections();

}  // namespace game
