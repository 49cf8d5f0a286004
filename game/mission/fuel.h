#pragma once
// One persisted fuel value (capacity, tank content or fuel per tap). It reads its stored value
// on creation and stores it again on destruction; setting SettableValue stores nothing by itself.
//   auto* tank = obj->AddComponent<Fuel>();   // set fuelKey and defaultValue before creation
//   tank->SetSettableValue(55);                // kept in memory until Save, Reset or destruction
// The store holds plain floats here, not the scrambled progress entries.
#include <string>

#include "engine/core/component.h"
#include "game/mission/i_change_value.h"
#include "game/mission/i_fuel.h"

namespace game {

class Fuel : public engine::Component, public IFuel, public IChangeValue {
public:
    float value = 0;
    std::string fuelKey;
    float defaultValue = 0;

    float Value() const override { return value; }
    float SettableValue() const override { return value; }
    void SetSettableValue(float v) override { value = v; }
    void Reset() override;
    void Save();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Store();
};

}  // namespace game
