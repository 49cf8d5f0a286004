#pragma once
// Base of the UI toolkit's components. The kind lets the layout pass sort an object's
// components with one cast each instead of a search per type.
#include <cstdint>

#include "engine/core/component.h"

namespace engine {

enum class UiKind : uint8_t {
    RectTransform,
    Canvas,
    Image,
    Text,
    FadeGroup,
    RectMask,
    TableLayout,
    Selectable
};

class UiBehaviour : public Component {
public:
    UiKind uiKind() const { return kind_; }

protected:
    explicit UiBehaviour(UiKind kind) : Component(ComponentFamily::Ui), kind_(kind) {}

private:
    UiKind kind_;
};

// The component when it is a UI behaviour of that kind, else null: a tag test, not a cast.
inline const UiBehaviour* AsUiKind(const Component* c, UiKind kind) {
    if (c->family() != ComponentFamily::Ui) return nullptr;
    const auto* u = static_cast<const UiBehaviour*>(c);
    return u->uiKind() == kind ? u : nullptr;
}

}  // namespace engine
