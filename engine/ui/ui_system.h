#pragma once
// The UI pass: layout of every active canvas, pointer routing to widgets, and the draw list
// the renderer consumes. Canvases register it with the engine loop (FramePhase::Ui) when the
// first one is enabled, and again after Engine::resetting().
//
// Game code:
//   if (UiSystem::IsPointerOverUi()) return;      // this touch belongs to a button, not the game
//
// Renderer (FramePhase::Render, after the sweep of destroyed objects):
//   for (const UiDrawItem& d : UiSystem::CollectDrawList()) {
//       // items come back to front: canvases by sortingOrder, then hierarchy order (parents
//       // before children, siblings by index, on one object its Image before its Text)
//       if (d.clipped) SetScissor(d.clip);
//       if (d.kind == UiDrawKind::Image) DrawImage(d.rect, d.rotation, d.color, d.sprite, ...);
//       else for (const TextRun& r : d.runs) DrawRun(r.text, d.RunColor(r), r.bold, d.fontSize, ...);
//   }
// Pointer routing, per touch: a press goes to the topmost raycast-target graphic under it
// (draw order reversed; fade groups with blocksRaycasts = false and clipped-away parts do not
// catch); the nearest object at or above it with a PointerHandler owns the press, and gets
// Click when the release is over the same owner. A non-interactable selectable still catches
// the press, so nothing below it is clicked.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;
class Text;

enum class UiDrawKind { Image, Text };

// Right to left mirrors every canvas across its vertical centre line: anchors, pivots and
// positions swap sides, text alignments swap left and right, horizontal fills and sliders run
// from the right. A subtree tied to a screen point or a side of the world keeps its placement
// (RectTransform::keepLeftToRight); a picture with a direction turns round only when it asks to
// (Image::flipInRightToLeft).
enum class LayoutDirection { LeftToRight, RightToLeft };

// One graphic to draw, in screen pixels (origin bottom-left, y up). Pointers are valid until
// the next change of the scene (use it in the frame it was collected).
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const SceneObject* object = nullptr;
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;  // the canvas's

    UiRect rect;         // where to draw, before rotation
    float rotation = 0;  // degrees counter-clockwise about rect.center()
    float scale = 1;     // pixels per canvas unit here (canvas scale x transform scale)
    // Final colour: graphic colour x transition tint x fade-group alpha.
    glm::vec4 color{1, 1, 1, 1};
    // The multiplier alone (tint alpha x fade-group alpha) applied to colours of their own.
    float alpha = 1;
    bool clipped = false;  // draw only inside clip (RectMask above)
    UiRect clip;

    // Image.
    SpritePtr sprite;  // nullptr: a plain colour rectangle
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // already clamped to 0..1
    int fillOrigin = 0;
    bool fillClockwise = true;
    float cornerRadius = 0;                // pixels, at most half the shorter side
    std::optional<glm::vec4> bottomColor;  // final, as color: a plain image shaded top to bottom
    bool preserveAspect = false;
    bool flipX = false;  // sample the sprite mirrored left to right

    // Text.
    std::span<const TextRun> runs;  // rich text already parsed; plain text is one run
    float fontSize = 0;             // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    const std::string* font = nullptr;  // empty name: the default font

    // Colour of a run: the item colour, or the run's own colour with its alpha times
    // (text alpha x alpha) when the run has a <color> tag.
    glm::vec4 RunColor(const TextRun& r) const {
        if (!r.hasColor) return color;
        return {r.color.r, r.color.g, r.color.b, r.color.a * textAlpha};
    }
    float textAlpha = 1;  // graphic alpha x alpha, used by RunColor
};

class UiSystem {
public:
    // Hooks the UI pass into the frame once (safe to call often).
    static void EnsureRegistered();

    // The FramePhase::Ui step: Layout(), then pointer routing and transition tints.
    static void Update();
    // Lays out every active canvas now: tables asked to reposition, then every RectTransform.
    // The last layout is kept while nothing it read has changed (objects, components, enabled
    // flags, hierarchy, the screen, canvas settings, rectangle, fade-group and graphic fields,
    // the transforms' scale and rotation); selectables get their per-layout call every time.
    static void Layout();
    // Layout, then the graphics to draw back to front. The buffer is reused by the next call.
    static const std::vector<UiDrawItem>& CollectDrawList();

    // The topmost raycast-target graphic's object at a screen point (last layout), or nullptr.
    static SceneObject* Raycast(glm::vec2 screenPos);
    // True while any touch (or the given finger) is over a raycast target of the last layout,
    // or holds a press that began on one; also on the frame that press is released.
    static bool IsPointerOverUi();
    static bool IsPointerOverUi(int fingerId);

    // The direction of every canvas's layout; left to right after Engine::resetting().
    static void SetLayoutDirection(LayoutDirection d);
    static LayoutDirection layoutDirection();

    // Forgets presses and hover (raised with Engine::resetting()).
    static void Reset();
    // Counts layout passes: a rectangle placed by an earlier one is below no canvas now.
    static uint32_t LayoutPass();
    // Layouts walked so far, whole or in part (kept ones not counted), for tests and benchmarks.
    static uint64_t LayoutWalks();
    // Checking: every kept layout is compared with a fresh one (which replaces it), and a
    // difference is counted. For tests; it costs a full layout per call.
    static void SetCheckKeptLayouts(bool on);
    static uint64_t KeptLayoutMismatches();
};

}  // namespace engine
