#pragma once
// Builders for the game's screens: one palette, one button style, localized labels. Every
// screen canvas uses a square reference resolution matched half to width and half to height,
// so a layout drawn inside a 640 x 640 centre box reads the same at 1280 x 720 and in portrait.
//   auto* canvas = ui::MakeCanvas("MenuCanvas", 0);
//   ui::MakeButton(canvas->transform(), {.name = "Play", .label = "[play]", .icon = IconKind::Play,
//                  .kind = ui::ButtonKind::Primary}, {0.5f, 0.5f}, {0, 0}, [] { ... });
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/ui/ui_types.h"
#include "game/content/sprite_painter.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game::ui {

namespace palette {
inline constexpr glm::vec4 kText{1, 1, 1, 1};
inline constexpr glm::vec4 kTextSoft{0.78f, 0.84f, 1.0f, 1};
inline constexpr glm::vec4 kTitle{1.0f, 0.86f, 0.35f, 1};
inline constexpr glm::vec4 kPanel{0.09f, 0.11f, 0.26f, 0.94f};
inline constexpr glm::vec4 kPanelEdge{0.36f, 0.45f, 0.86f, 0.9f};
inline constexpr glm::vec4 kRow{0.15f, 0.18f, 0.38f, 1};
inline constexpr glm::vec4 kShade{0.01f, 0.02f, 0.07f, 0.62f};
inline constexpr glm::vec4 kPrimary{1.0f, 0.54f, 0.14f, 1};
inline constexpr glm::vec4 kSecondary{0.23f, 0.42f, 0.92f, 1};
inline constexpr glm::vec4 kNeutral{0.27f, 0.30f, 0.46f, 1};
inline constexpr glm::vec4 kSuccess{0.16f, 0.72f, 0.42f, 1};
inline constexpr glm::vec4 kDanger{0.86f, 0.25f, 0.32f, 1};
inline constexpr glm::vec4 kSelected{1.0f, 0.80f, 0.25f, 1};
}  // namespace palette

enum class ButtonKind { Primary, Secondary, Neutral, Success, Danger };
glm::vec4 ColorOf(ButtonKind kind);

struct ButtonDesc {
    std::string name = "Button";
    std::string label;                      // "[key]" texts are localized
    std::optional<content::IconKind> icon;  // drawn left of the label, or centred without one
    ButtonKind kind = ButtonKind::Secondary;
    glm::vec2 size{420, 92};
    int fontSize = 36;
    float radius = -1;  // corner radius; < 0: half the height (a pill)
};

// A screen canvas (sortingOrder orders canvases).
engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder);
// A rectangle object below parent: anchor point, pivot, position from the anchor, size.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                                glm::vec2 pos, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
// A rectangle stretched over its parent.
engine::RectTransform* MakeFill(const std::string& name, engine::Transform* parent);
engine::Image* MakePanel(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 color = palette::kPanel, float radius = 28);
// A panel with a lighter rim, the look of every dialog.
engine::Image* MakeDialog(const std::string& name, engine::Transform* parent, glm::vec2 size);
// A label; a text with "[key]" gets a LocalizeUIText and follows the language.
engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size, const std::string& text, int fontSize,
                        glm::vec4 color = palette::kText,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false);
engine::Image* MakeIcon(const std::string& name, engine::Transform* parent, content::IconKind icon,
                        glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 color = palette::kText);
// A pill button with press and hover feedback and the click sound.
engine::Button* MakeButton(engine::Transform* parent, const ButtonDesc& desc, glm::vec2 anchor, glm::vec2 pos,
                           std::function<void()> onClick);
// A round icon button.
engine::Button* MakeRoundButton(engine::Transform* parent, const std::string& name, content::IconKind icon,
                                ButtonKind kind, float diameter, glm::vec2 anchor, glm::vec2 pos,
                                std::function<void()> onClick);
// A horizontal 0..1 slider with a track, a fill and a knob.
engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size);

}  // namespace game::ui
