#pragma once
// The main menu's level choice: one tile per campaign level with its number and the stars
// earned on it, or a lock while it is locked. Tiles refresh each time they are shown.
//   MakeLevelChoice(panel->transform(), menu);    // a row just below the menu's panel
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class NMenu;

namespace ui {

class LevelTile : public engine::Component {
public:
    int level = 1;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::SceneObject> number, lock;
    engine::Ref<engine::Image> stars[3];

    // Shows the level as the records stand now.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

// The win panel's stars: lit as many as the win just recorded earned (Campaign::LastStars).
class EarnedStars : public engine::Component {
public:
    engine::Ref<engine::Image> stars[3];

protected:
    void OnEnable() override;
};

// The row "LevelChoice" with the tiles "Level1" .. "Level5" below `parent`.
engine::SceneObject* MakeLevelChoice(engine::Transform* parent, NMenu* menu);

}  // namespace ui
}  // namespace game
