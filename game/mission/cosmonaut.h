#pragma once
// A cosmonaut floating in the rescue section: touched by the player's craft (an IPlayer) it is
// picked up, counts toward the controller's scoreForWin and rewrites the score label.
#include "engine/core/component.h"

namespace game {

class Cosmonaut : public engine::Component {
protected:
    void OnContact(const engine::Collision& c) override;
};

}  // namespace game
