#pragma once
// A button that loads the active scene again, through "Loading" or directly in the background.
#include "game/flow/button_load_view.h"

namespace game {

class ButtonRestart : public ButtonLoadView {
public:
    bool restartWithLoadScene = true;

    void OnButtonLevelClicked() override;
};

}  // namespace game
