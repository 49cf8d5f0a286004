#pragma once
// A hoop of the ascent course: it fades in to half opacity during the countdown, turns green
// with a flash when the rocket flies through it, and fades out after the ascent unless it was
// flown through.
//   auto* hoop = ring->AddComponent<Hoop>();
//   hoop->tween = ring->AddComponent<TweenAlphaCanvas>();   // disabled, duration set here
//   hoop->myMesh = ring->GetComponent<MeshRenderer>();
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class TweenAlphaCanvas;

class Hoop : public engine::Component {
public:
    engine::Ref<TweenAlphaCanvas> tween;  // the hoop's alpha
    bool isStart = true;                  // false once it has faded in and until it is flown through
    engine::Ref<engine::MeshRenderer> myMesh;

protected:
    void OnUpdate() override;
    void OnTriggerEnter(const engine::Collision& c) override;

private:
    // The tween has run out and was not a flash or a fade-out.
    bool TweenIdleAtZero() const;
    void Play(float from, float to);
};

}  // namespace game
