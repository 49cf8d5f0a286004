#pragma once
// A hint overlay that looks after itself: the stages only show it (SetActive(true)); it fades in,
// animates its gesture picture (a hand that taps, an arrow that swipes or a hand that holds),
// and fades out and hides once the stage machine has moved past `untilState` (or stopped), after
// `maxSeconds` on screen, or when the hint it gives way to shows.
//   auto* hint = obj->AddComponent<StageHint>();
//   hint->untilState = 4;                       // gone when fuelling ends
//   hint->gesture = StageHint::Gesture::Tap;  hint->gestureIcon = handRect;
// Its object carries a FadeGroup (added when missing) that never blocks touches.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class FadeGroup;
class SceneObject;
class RectTransform;
}  // namespace engine

namespace game {

class StageHint : public engine::Component {
public:
    enum class Gesture { None, Tap, Hold, SwipeHorizontal, SwipeVertical, SwipeAny };

    int untilState = 0;
    int fromState = 0;  // stays transparent while the machine is before this state
    Gesture gesture = Gesture::None;
    engine::Ref<engine::RectTransform> gestureIcon;  // animated about its authored position
    float fadeRate = 3;                              // alpha per second
    // A caption that only announces: gone after this many seconds on screen (0: while the stage lasts).
    float maxSeconds = 0;
    // Gone as soon as this other hint shows, so two never stack.
    engine::Ref<engine::SceneObject> giveWayTo;

    // Whether the stage machine has moved past the hint's stage.
    bool Expired() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::FadeGroup> group_;
    glm::vec2 iconHome_{0};
    bool homeKnown_ = false;
    float time_ = 0;
};

}  // namespace game
