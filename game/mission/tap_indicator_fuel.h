#pragma once
// The "+N" label spawned by each fuel tap: it eases up by a few pixels for a second, then eases
// toward the middle of the left screen edge while fading, and then hides itself (it is kept as
// an inactive child; nothing destroys it).
//   auto* ind = Resources::Instantiate(path)->GetComponent<TapIndicatorFuel>();
//   ind->SetValue(7);                    // "+7"
//   ind->SetScreenPosition(touchPos);    // screen pixels, origin bottom left
// Its object is a UI rectangle below a full-screen parent; positions are screen pixels and are
// written to the RectTransform each frame.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/mission/state_move.h"

namespace engine {
class Text;
}

namespace game {

class TapIndicatorFuel : public engine::Component {
public:
    static constexpr const char* PLUS = "+";

    float value = 1;
    StateMove stateMove = StateMove::moveUp;
    glm::vec3 vectorUp{0};
    glm::vec3 vectorLeft{0};
    float deltaUp = 10;
    engine::Ref<engine::Text> textIndicator;
    glm::vec4 deltaTextColor{1, 1, 1, 1};

    float Value() const { return value; }
    // Stores the value and, once the label is known, shows it.
    void SetValue(float v);
    // PLUS and the value rounded to a whole number ("+3" for 2.6).
    static std::string LabelText(float v);

    glm::vec3 ScreenPosition() const { return position_; }
    void SetScreenPosition(glm::vec3 p);

    void Init();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine Phases();
    void ApplyPosition();

    glm::vec3 position_{0};
};

}  // namespace game
