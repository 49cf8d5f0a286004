#pragma once
// The mission's shared HUD: the timer label, the 3-2-1 countdown with its fade, the full-screen
// blackout used between sections, the fuel gauge, the layer where fuel taps show their "+N", and
// the tap-indicator template. Built first, so the sections' own HUD pieces go above it; the
// blackout has a canvas of its own above the stage HUD (and below the in-level menu).
//   BuildMissionHud(ctx);      // fills countdown, timerLabel, blackout, indicatorFuel, ...
// Stage hints: MakeStageHint(parent, {...}) gives a localized hint with a gesture picture that
// hides itself once the stage is over.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/content/sprite_painter.h"
#include "game/mission/stage_hint.h"
#include "game/scenes/level/level_context.h"

namespace engine {
class SceneObject;
class RectTransform;
class Slider;
class Transform;
}  // namespace engine

namespace game {

inline constexpr const char* kTapIndicatorTemplate = "Mission/TapIndicatorFuel";

void BuildMissionHud(LevelContext& ctx);

// The canvas the stage HUD goes on (the level's HUD canvas, or one made here when the level
// scene gives none).
engine::SceneObject* MissionHudRoot(LevelContext& ctx);

struct HintDesc {
    std::string name = "Hint";
    std::string key;                        // localization key, e.g. "hint_fuel_tap"
    int untilState = 0;                     // hidden once the machine has moved past this state
    glm::vec2 anchor{0.5f, 0.78f};          // where on the screen (fractions)
    glm::vec2 position{0, 0};               // canvas units from the anchor (a tall screen centres it)
    float width = 0;                        // on a wide screen, when narrower than the usual caption
    std::optional<glm::vec2> tallPosition;  // on a tall screen, in place of the centred position
    StageHint::Gesture gesture = StageHint::Gesture::None;
    std::optional<content::IconKind> icon;  // Hand or an arrow; none for a plain caption
    glm::vec2 iconOffset{0, -90};           // from the caption's centre
    // The keys and pad buttons the hint names for the keyboard and a controller; empty: the
    // ones of the gesture (Space / A to tap and hold, the arrows / d-pad to swipe).
    std::vector<std::string> keyCaps, padGlyphs;
};

// A gauge bar: a dark rounded track with a fill that blends `from` into `to`, read and set
// through the returned slider (0..1; a display, not a control).
struct GaugeBarDesc {
    glm::vec2 anchor{0, 0}, position{0, 0}, size{240, 28}, pivot{0, 0};
    glm::vec4 from{1}, to{1};
    float cornerRadius = 14;
    // The stretch of the bar (fractions, low to high) where the value is a danger: hatched in red
    // over the fill, with a mark at its edge toward the safe side. None when it is empty.
    float dangerFrom = 0, dangerTo = 0;
};
// The danger zone of a gauge made with one (the "Danger" child of the track), else null.
engine::RectTransform* GaugeDangerZone(engine::Slider* gauge);
engine::Slider* MakeGaugeBar(engine::Transform* parent, const GaugeBarDesc& desc);

// An inactive hint below `parent` (a stage shows it with SetActive(true)).
engine::SceneObject* MakeStageHint(engine::Transform* parent, const HintDesc& desc);

}  // namespace game
