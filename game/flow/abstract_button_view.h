#pragma once
// Base of every button component that acts on a click: it takes the Button of its own object
// and hears its clicks while it exists.
//   class TapClick : public AbstractButtonView { void OnButtonClicked() override { ... } };
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace game {

class AbstractButtonView : public engine::Component {
public:
    engine::Ref<engine::Button> button;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    virtual void OnButtonClicked() = 0;

private:
    engine::SubscriptionId clickSub_ = 0;
};

}  // namespace game
