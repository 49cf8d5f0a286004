#pragma once
// A close-cross handler that raises a scene-set event.
#include "engine/core/event.h"
#include "game/ads/abstract_bottom_cross_handler.h"

namespace game {

class CustomBottomCrossHandler : public AbstractBottomCrossHandler {
public:
    engine::Event<> CustomEvent;

    void CrossButtonClicked() override { CustomEvent.Raise(); }
};

}  // namespace game
