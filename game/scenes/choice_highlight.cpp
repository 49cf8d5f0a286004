/*
 * Each frame recolours the faces and toggles the markers so that the index from `current` stands
 * out; without a callback the index is -1 and no entry matches.
 */
#include "game/scenes/choice_highlight.h"

#include "engine/ui/image.h"

namespace game::ui {

void ChoiceHighlight::OnUpdate() {
    const int chosen = current ? current() : -1;
    for (size_t i = 0; i < faces.size(); ++i)
        if (auto* f = faces[i].Get()) f->color = static_cast<int>(i) == chosen ? selectedColor : normalColor;
    for (size_t i = 0; i < markers.size(); ++i)
        if (auto* m = markers[i].Get(); m && m->activeSelf() != (static_cast<int>(i) == chosen))
            m->SetActive(static_cast<int>(i) == chosen);
}

}  // namespace game::ui
