#pragma once
// Plays the click sound when its button is clicked.
#include "game/flow/abstract_button_view.h"

namespace game {

class TapClick : public AbstractButtonView {
protected:
    void OnButtonClicked() override;
};

}  // namespace game
