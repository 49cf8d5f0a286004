#pragma once
// A small state animator for UI: named bool parameters, each driving tracks that ease a
// rectangle between two positions and a graphic between two colours, on real time.
//   auto* a = knob->AddComponent<Animator>();
//   a->tracks.push_back({.parameter = "IsOn", .rect = knobRect, .offPosition = {-30, 0},
//                        .onPosition = {30, 0}, .graphic = trackImage,
//                        .offColor = grey, .onColor = green});
//   a->SetBool("IsOn", true);   // the knob slides over ~0.12 s
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

struct AnimatorTrack {
    std::string parameter;
    engine::Ref<engine::RectTransform> rect;
    glm::vec2 offPosition{0}, onPosition{0};
    engine::Ref<engine::Graphic> graphic;
    glm::vec4 offColor{1}, onColor{1};
    float blend = 0;  // 0 = off pose, 1 = on pose (run-time)
};

class Animator : public engine::Component {
public:
    std::vector<AnimatorTrack> tracks;
    float transitionTime = 0.12f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Puts every track at its parameter's pose now.
    void Snap();

protected:
    void OnUpdate() override;

private:
    void Apply(AnimatorTrack& t);
    std::map<std::string, bool> bools_;
    bool started_ = false;
};

}  // namespace game
