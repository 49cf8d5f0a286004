#pragma once
// A short message that shows for a few real seconds (also behind a paused or slowed game).
#include "engine/core/component.h"

namespace game::ui {

class Toast : public engine::Component {
  public:
    float seconds = 2.5f;
    // Shows the object now and hides it when the time is up.
    void Show();

  private:
    engine::Routine HideLater(float s);
    engine::RoutineHandle running_;
};

}  // namespace game::ui
