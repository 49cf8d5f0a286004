#pragma once
// A component that saves, loads and clears one piece of state; a SaverContainer drives it.
#include "engine/core/component.h"

namespace game {

class SaverController : public engine::Component {
public:
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void Clear() = 0;
};

}  // namespace game
