#pragma once
// Base of drawable widgets (Image, Text): a colour and whether it catches the pointer.
// The drawn colour is color x the selectable's transition tint x the fade groups' alpha.
//   img->color = {1, 0.5f, 0, 1};
//   img->raycastTarget = false;   // let touches pass through to what is below
#include <glm/vec4.hpp>

#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

class Graphic : public UiBehaviour {
public:
    glm::vec4 color{1, 1, 1, 1};
    // Catches pointer presses; the topmost catching graphic under a pointer owns it.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // The transition tint set by a Selectable (white when none).
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t) { tint_ = t; }
    RectTransform* rectTransform() const;

protected:
    explicit Graphic(UiKind kind) : UiBehaviour(kind) {}

private:
    glm::vec4 tint_{1, 1, 1, 1};
};

}  // namespace engine
