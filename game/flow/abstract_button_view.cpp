/*
 * Calls OnButtonClicked on each click of the engine::Button it finds, unsubscribing on destruction
 * because the handler captures this.
 */
#include "game/flow/abstract_button_view.h"

#include "engine/ui/button.h"

namespace game {

void AbstractButtonView::OnCreate() {
    button = GetComponent<engine::Button>();
    if (button) clickSub_ = button->onClick.Subscribe([this] { OnButtonClicked(); });
}

void AbstractButtonView::OnDestroy() {
    if (button && clickSub_) button->onClick.Unsubscribe(clickSub_);
    clickSub_ = 0;
}

}  // namespace game
