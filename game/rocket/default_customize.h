#pragma once
// Steps through a ring of customization objects, showing only the current one.
//   customize->SetNext();      // bound to the right arrow
#include "engine/core/ref.h"
#include "game/rocket/abstract_customize.h"

namespace game {

class DefaultCustomizeObject;

class DefaultCustomize : public AbstractCustomize {
public:
    engine::Ref<DefaultCustomizeObject> currentCustomizeObject;

    void SetNext();
    void SetPrevious();

private:
    void Step(bool forward);
};

}  // namespace game
