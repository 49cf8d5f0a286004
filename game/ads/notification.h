#pragma once
// The notification hub: class-wide show and hide events, and the base of the views that
// answer them. A view shows or hides itself when the raised type is its own.
//   Notification::ShowNotification.Raise(NotificationType::NoInternet);
//   class Toast : public Notification { NotificationType type() const override { ... } ... };
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

enum class NotificationType : int32_t { NoInternet = 0, Load = 1 };

class Notification : public engine::Component {
public:
    static inline engine::Event<NotificationType> ShowNotification;
    static inline engine::Event<NotificationType> HideNotification;

    virtual NotificationType type() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId showSub_ = 0, hideSub_ = 0;
};

}  // namespace game
