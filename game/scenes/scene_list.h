#pragma once
// The game's build list: every scene the app can start or load, in build-index order.
namespace game {

// Hands the build list to engine::SceneManager; index 0 is the scene a run starts in.
void RegisterScenes();

}  // namespace game
