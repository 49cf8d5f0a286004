/*
 * Subscribes a view to both class-wide events from creation to destruction, not just while it is
 * enabled. The handlers ask for type() when an event is raised and ignore types other than the
 * view's own.
 */
#include "game/ads/notification.h"

#include "engine/core/ref.h"
#include "game/ads/ads_statics.h"

namespace game {

void Notification::OnCreate() {
    AdsStatics::EnsureResetHook();
    engine::Ref<Notification> self = this;
    showSub_ = ShowNotification.Subscribe([self](NotificationType t) {
        if (self && t == self->type()) self->Show();
    });
    hideSub_ = HideNotification.Subscribe([self](NotificationType t) {
        if (self && t == self->type()) self->Hide();
    });
}

void Notification::OnDestroy() {
    ShowNotification.Unsubscribe(showSub_);
    HideNotification.Unsubscribe(hideSub_);
}

}  // namespace game
