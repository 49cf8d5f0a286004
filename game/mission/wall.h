#pragma once
// A wall of the ascent course: the rocket entering its trigger during the ascent loses the
// mission (checkpoint 10); the rocket falls back and the loss is reported 4 s later.
#include "engine/core/component.h"

namespace game {

class Wall : public engine::Component {
protected:
    void OnTriggerEnter(const engine::Collision& c) override;

private:
    engine::Routine LoseLater();
};

}  // namespace game
