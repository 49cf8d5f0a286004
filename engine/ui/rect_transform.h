#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle. Units are canvas
// units (pixels at the canvas's reference resolution); results are screen pixels, origin
// bottom-left, y up, like Input.
//   auto* panel = RectTransform::Create("Panel", canvasObj->transform());
//   panel->SetAnchor({0.5f, 1});            // top centre of the parent
//   panel->pivot = {0.5f, 1};
//   panel->anchoredPosition = {0, -20};     // 20 units below the top edge
//   panel->sizeDelta = {400, 120};
//   panel->Stretch();                        // or: fill the parent exactly
// The object's Transform adds to this: its local scale (x, y) and z rotation act about the pivot
// and carry over to the children. Its local position is not used by the UI.
// An object below a canvas without a RectTransform fills its parent's rectangle.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class SceneObject;
class Transform;

// Maps a node's local pixel space to the screen: p' = axisX * p.x + axisY * p.y + origin.
struct UiAffine {
    glm::vec2 axisX{1, 0}, axisY{0, 1}, origin{0, 0};
    bool identity = true;  // no rotation or scale: saves the work in the common case

    glm::vec2 Apply(glm::vec2 p) const { return identity ? p + origin : axisX * p.x + axisY * p.y + origin; }
    glm::vec2 Inverse(glm::vec2 p) const;
    UiAffine Then(const UiAffine& local) const;  // this ∘ local
};

class RectTransform : public UiBehaviour {
public:
    RectTransform() : UiBehaviour(UiKind::RectTransform) {}

    // A new object with a RectTransform below `parent` (nullptr: a root object).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The object's RectTransform, added when it has none.
    static RectTransform* Of(SceneObject* obj);

    // Fractions of the parent rectangle (0,0 bottom-left .. 1,1 top-right).
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    // Fraction of this rectangle that anchoredPosition places and that scale/rotation turn about.
    glm::vec2 pivot{0.5f, 0.5f};
    // Pivot offset from the anchor reference point, canvas units.
    glm::vec2 anchoredPosition{0, 0};
    // Size minus the anchors' span, canvas units (the full size when both anchors coincide).
    glm::vec2 sizeDelta{100, 100};
    // In a right-to-left layout this object and its children stay where left to right puts them:
    // pieces placed at a screen point (a touch, a world position) or on a fixed side of the world.
    bool keepLeftToRight = false;

    void SetAnchor(glm::vec2 a) { anchorMin = anchorMax = a; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fill the parent: anchors at its corners, no offsets.
    void Stretch();
    // Edge offsets from the anchors, the other way to state position and size.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void SetOffsets(glm::vec2 min, glm::vec2 max);

    // --- Results of the last layout pass (UiSystem::Update, Layout or CollectDrawList). ---
    // Screen pixels; when screenRotation() is not 0 the rectangle is turned by that many
    // degrees counter-clockwise about its centre.
    const UiRect& screenRect() const { return screenRect_; }
    float screenRotation() const { return screenRotation_; }
    // Width and height in canvas units.
    glm::vec2 rectSize() const { return rectSize_; }
    // Canvas that laid it out last; nullptr when it is not below an active canvas.
    Canvas* canvas() const;
    // True when the last layout mirrored it (a right-to-left layout, not kept left to right).
    bool mirrored() const { return mirrored_; }
    // True once a layout pass has placed it.
    bool laidOut() const { return laidOut_; }
    bool ContainsScreenPoint(glm::vec2 p) const;
    // Screen point as fractions of this rectangle (0..1 inside, unclamped outside).
    glm::vec2 ScreenToNormalized(glm::vec2 p) const;

private:
    friend class UiSystem;
    friend struct UiLayoutPass;
    UiRect localRect_;   // pixels, in the parent's local frame
    UiAffine toScreen_;  // this node's local pixel frame -> screen
    UiRect screenRect_;
    float screenRotation_ = 0;
    glm::vec2 rectSize_{100, 100};
    Ref<Canvas> canvas_;       // a handle: the canvas may be destroyed before the next layout
    uint32_t placedPass_ = 0;  // the layout pass that set canvas_
    bool laidOut_ = false;
    bool mirrored_ = false;
};

}  // namespace engine
