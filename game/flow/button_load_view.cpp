/*
 * Connects the Button on the same object to a single scene load, with isLocked swallowing the
 * clicks that follow.
 */
#include "game/flow/button_load_view.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/button.h"
#include "game/diagnostics/c_debug.h"
#include "game/flow/load_scene_controller.h"

namespace game {

void ButtonLoadView::OnCreate() {
    button = GetComponent<engine::Button>();
    if (button) clickSub_ = button->onClick.Subscribe([this] { OnButtonLevelClicked(); });
    isLocked = false;
}

void ButtonLoadView::OnDestroy() {
    if (button && clickSub_) button->onClick.Unsubscribe(clickSub_);
    clickSub_ = 0;
}

void ButtonLoadView::OnButtonLevelClicked() {
    const std::string& name = NextSceneId.SceneName();
    // all_of is true for an empty range, so an empty name counts as blank too. The unsigned char
    // parameter keeps isspace defined for non-ASCII bytes.
    const bool blank =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank) {
        // Stays usable: nothing was locked.
        CDebug::LogError("ButtonLoadView", "Нет таргет айди для следующей сцены");
        return;
    }
    if (!isLocked) LoadSceneController::LoadLevel(name);
    isLocked = true;
}

}  // namespace game
