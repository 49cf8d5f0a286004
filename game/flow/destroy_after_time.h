#pragma once
// Each time it is enabled, destroys its own object after timeBeforeDestroy game seconds.
#include "engine/core/component.h"

namespace game {

class DestroyAfterTime : public engine::Component {
public:
    float timeBeforeDestroy = 2;

protected:
    void OnEnable() override;
};

}  // namespace game
