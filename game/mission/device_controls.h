#pragma once
// Keyboard and game-controller play. Stages and widgets read touches only; this component turns
// keys and pad buttons into what a finger would do, so every screen works without a mouse:
//   - menus, panels and the rocket choice: arrows / d-pad / left stick move a visible focus over
//     the shown buttons, Enter / Space / A press the focused one;
//   - the stages: Space / Enter / A tap or hold, arrows / WASD / d-pad / left stick steer (a held
//     finger slid that way), digits or arrows plus Enter press the control panel's keys;
//   - Escape is the back key as before; the pad's Start pauses and resumes, B goes back.
// Its presses use Input::kDeviceFinger, so the device the player used last stays the keyboard
// or the pad (hints show that device's controls).
//   SceneObject::Create("DeviceControls")->AddComponent<DeviceControls>();   // one per scene
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

class GameController;

class DeviceControls : public engine::Component {
public:
    // What the keyboard and the pads ask for in this frame.
    struct Intent {
        glm::vec2 steer{0};     // held direction, each axis -1..1 (y up)
        glm::ivec2 nav{0};      // a direction pressed this frame (menus, the panel's keys)
        bool act = false;       // tap/hold held
        bool actDown = false;   // ... pressed this frame
        bool padStart = false;  // pad Start pressed this frame
        bool padBack = false;   // pad B pressed this frame
        int digit = -1;         // 1..9 (0 stands for 10) pressed this frame, else -1
    };
    static Intent Read();

    // The kind of hands the stage in `state` wants.
    enum class StageInput { None, Tap, Hold, Steer, StartKey, Symbols };
    static StageInput ForState(int state);
    // Index of the point nearest `from` in the direction `nav`, -1 when none lies that way.
    static int Nearest(glm::vec2 from, glm::ivec2 nav, const std::vector<glm::vec2>& points);

    // The button that has the focus in menus (empty when none).
    engine::Button* focused() const { return focus_.Get(); }
    // The control panel key that the arrows have chosen (symbol stage), -1 when none.
    int chosenKey() const { return chosenKey_; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void PadBack(const Intent& in);
    void StepStage(GameController& gc, StageInput kind, const Intent& in);
    void StepFocus(const Intent& in);
    void StepPanelKeys(GameController& gc, const Intent& in, bool startKey);
    // Lowers the key the arrows raised and forgets the choice.
    void PutBackKey();
    std::vector<engine::Button*> FocusCandidates() const;
    void Focus(engine::Button* button);
    void ShowRing(bool on);
    // The virtual finger.
    void Tap(glm::vec2 pos);
    void Hold(glm::vec2 pos);
    void Release();

    bool held_ = false;
    bool releaseDue_ = false;
    bool jiggle_ = false;
    glm::vec2 fingerPos_{0};
    engine::Ref<engine::Button> focus_;
    engine::Ref<engine::SceneObject> ring_;
    float ringTime_ = 0;
    int chosenKey_ = -1;
    engine::Ref<engine::SceneObject> liftedKey_;
    glm::vec3 liftedFrom_{0};
};

}  // namespace game
