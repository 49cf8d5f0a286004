#pragma once
// The rocket models of the game, built from primitives: the assembled rocket with three
// variants of each section (top, centre, bottom) and the special rockets whose bodies take one
// of the paint materials. Rockets stand on their base at the local origin, about 5 units tall.
//   auto set = scenes::BuildPadRockets(pad->transform());
//   set.standard->topDetail[2]->SetActive(true);
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {
class DefaultRocket;
class InappRocket;
}  // namespace game

namespace game::scenes {

inline constexpr int kSectionVariants = 3;
inline constexpr int kSpecialRockets = 2;

struct RocketSet {
    DefaultRocket* standard = nullptr;   // its object holds the three section groups
    std::vector<InappRocket*> specials;  // each hidden at first
    std::vector<engine::MaterialPtr> paints;
};

// Paint materials for the special rockets, in the order of the colour buttons.
std::vector<engine::MaterialPtr> MakeRocketPaints();
// The display colour of each paint (for the colour buttons).
std::vector<std::string> RocketPaintNames();

// Hides every variant of a section and hands back handles to them, for the stage that shows one.
std::vector<engine::Ref<engine::SceneObject>> HideVariants(
    const std::vector<engine::Ref<engine::SceneObject>>& variants);

// The standard rocket (variant 0 of each section shown) and the special rockets (hidden).
RocketSet BuildPadRockets(engine::Transform* parent);
// One standard rocket with the given variants, for display (menu, loading art).
engine::SceneObject* BuildShowcaseRocket(engine::Transform* parent, int top, int center, int bottom);

}  // namespace game::scenes
