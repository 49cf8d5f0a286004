#pragma once
// Base of the widgets that take input (Button, Toggle, Slider): the interactable flag, its
// visual state and the colour transition it applies to its target graphic as a tint.
//   button->SetInteractable(false);             // greyed by colors.disabledColor, ignores clicks
//   button->colors.pressedColor = {0.6f, 0.6f, 0.6f, 1};
// A fade group above with interactable = false makes it non-interactable too.
#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // real seconds
};

class Selectable : public UiBehaviour, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Own flag, enabled and active, and no fade group above forbids it.
    bool IsInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Gets the tint; when left empty, the Graphic on the same object.
    Ref<Graphic> targetGraphic;

    SelectionState state() const;
    bool IsPressed() const { return pressCount_ > 0; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerEnter(const PointerEvent&) override { hovered_ = true; }
    void OnPointerExit(const PointerEvent&) override { hovered_ = false; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

protected:
    Selectable() : UiBehaviour(UiKind::Selectable) {}
    void OnCreate() override;
    void OnDisable() override;
    // Called by each layout pass before this object's children are placed.
    virtual void OnLayout() {}

private:
    friend class UiSystem;
    friend struct UiLayoutPass;
    // Moves the tint toward the state's colour; instant when dt < 0.
    void UpdateTransition(float dt, bool groupsAllow);

    bool interactable_ = true;
    bool hovered_ = false;
    int pressCount_ = 0;
    bool groupsAllow_ = true;  // from the last layout pass
    glm::vec4 tintFrom_{1}, tintTo_{1};
    float tintT_ = 1;
};

}  // namespace engine
