#pragma once
// One entry of a step-through customization ring; its neighbours are set in the scene.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class DefaultCustomizeObject : public engine::Component {
public:
    engine::Ref<DefaultCustomizeObject> nextCustomize;
    engine::Ref<DefaultCustomizeObject> previousCustomize;

    DefaultCustomizeObject* NextCustomize() const { return nextCustomize.Get(); }
    DefaultCustomizeObject* PreviousCustomize() const { return previousCustomize.Get(); }
};

}  // namespace game
