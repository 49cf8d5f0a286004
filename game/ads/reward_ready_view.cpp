/*
 * Switches two object lists from one flag: the setter raises the event, and the handler subscribed
 * while enabled updates both lists.
 */
#include "game/ads/reward_ready_view.h"

namespace game {

void RewardReadyView::SetIsEditorReady(bool ready) {
    if (ready == isEditorReady) return;
    isEditorReady = ready;
    onChangeStatus.Raise();
}

void RewardReadyView::OnEnable() {
    // Catches up on changes made while disabled, when no handler was subscribed.
    Refresh();
    refreshSub_ = onChangeStatus.Subscribe([this] { Refresh(); });
}

void RewardReadyView::OnDisable() {
    onChangeStatus.Unsubscribe(refreshSub_);
    refreshSub_ = 0;
}

void RewardReadyView::Refresh() {
    for (auto& o : readyObject)
        if (o) o->SetActive(isEditorReady);
    for (auto& o : notReadyObject)
        if (o) o->SetActive(!isEditorReady);
}

}  // namespace game
