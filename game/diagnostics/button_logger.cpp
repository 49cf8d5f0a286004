/*
 * Counts clicks on the button beside it and raises the console's enable flag, then starts counting
 * afresh.
 */
#include "game/diagnostics/button_logger.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/diagnostics/qix_logger_console.h"

namespace game {

void ButtonLogger::OnCreate() {
    button = GetComponent<engine::Button>();
    image = GetComponent<engine::Image>();
    if (button) clickSub_ = button->onClick.Subscribe([this] { OnButtonClick(); });
    if (!enableImage && image) image->color = {0, 0, 0, 0};
}

// The subscribed handler captures this, so it must be removed before the component is gone.
void ButtonLogger::OnDestroy() {
    if (button && clickSub_) button->onClick.Unsubscribe(clickSub_);
    clickSub_ = 0;
}

void ButtonLogger::OnButtonClick() {
    if (++currentCountTaps > COUNT_TAPS_TO_UNLOCK) {
        currentCountTaps = 0;
        QixLoggerConsole::qixLoggerEnable = true;
    }
}

}  // namespace game
