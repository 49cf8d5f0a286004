#pragma once
// A fuel quantity the level controller reads and writes (the fuel in the tank).
namespace game {

class IChangeValue {
public:
    virtual ~IChangeValue() = default;
    virtual float SettableValue() const = 0;
    virtual void SetSettableValue(float value) = 0;
    // Back to the default, stored at once.
    virtual void Reset() = 0;
};

}  // namespace game
