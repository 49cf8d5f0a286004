#pragma once
// The hidden unlock button of the log console: an invisible Button (its image fully transparent
// unless `enableImage`) that still catches taps. The sixth tap since it was last enabled asks the
// console to open its password prompt (or its window, once the password was entered).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class ButtonLogger : public engine::Component {
public:
    static constexpr int COUNT_TAPS_TO_UNLOCK = 5;
    bool enableImage = false;
    int currentCountTaps = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;

    void OnButtonClick();

protected:
    void OnCreate() override;
    void OnEnable() override { currentCountTaps = 0; }
    void OnDestroy() override;

private:
    engine::SubscriptionId clickSub_ = 0;
};

}  // namespace game
