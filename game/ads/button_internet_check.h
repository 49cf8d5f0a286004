#pragma once
// A button that goes on only when the device is online: its click runs onStabilishConnection,
// or raises the NoInternet notification when the device reports no network.
//   check->onStabilishConnection += [] { reward->Show(); };
#include "engine/core/event.h"
#include "game/flow/abstract_button_view.h"

namespace game {

class ButtonInternetCheck : public AbstractButtonView {
public:
    engine::Event<> onStabilishConnection;

    void OnButtonClicked() override;

private:
    static void ConntectionNotEstabilish();
};

}  // namespace game
