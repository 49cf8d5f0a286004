#pragma once
// Raises _onSelect when its widget is clicked.
//   view->_onSelect += [] { OpenTerms(); };
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_handler.h"

namespace game {

class ActionOnSelectView : public engine::Component, public engine::PointerHandler {
public:
    engine::Event<> _onSelect;

    void OnPointerClick(const engine::PointerEvent&) override { _onSelect.Raise(); }
};

}  // namespace game
