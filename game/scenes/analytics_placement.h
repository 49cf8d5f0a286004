#pragma once
// Where the scenes carry the analytics senders and the diagnostics services (the README's event
// table lists what each sends). The builders call one of these at their end:
//   PlaceStartupServices(canvas)  the start-up scene: bridge, native start, launch counter, console
//   PlaceMenuAnalytics(menu, canvas)   PlaceLoadingAnalytics(canvas)   PlaceLevelAnalytics(ctx)
#include <string>
#include <vector>

#include "game/analytics/parameters.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {
class NMenu;
struct LevelContext;
}  // namespace game

namespace game::scenes {

// The services a scene brings along; later copies remove themselves or stay inert.
void PlaceServices();
void PlaceStartupServices(engine::Transform* canvas);
void PlaceLoadingAnalytics(engine::Transform* canvas);
void PlaceMenuAnalytics(NMenu* menu, engine::Transform* canvas);
void PlaceLevelAnalytics(LevelContext& ctx);

// A screen: "Show_Screen" with its name `delayMs` after it is shown, and the "place" word while it is.
void MarkScreen(engine::SceneObject* screen, const std::string& name, int delayMs = 1000);
// A button's click event with the "place" word (and the words of `params`), sent at once: a
// button that hides itself or changes the scene would end a delayed send.
void ButtonEvent(engine::SceneObject* button, const std::string& eventName, std::vector<Pair> params = {});
// The invisible unlock button of the log console, in the top right corner of the canvas.
void PlaceConsoleButton(engine::Transform* canvas);

}  // namespace game::scenes
