#pragma once
// A fuel quantity the level controller only reads (tank capacity, fuel per tap).
namespace game {

class IFuel {
public:
    virtual ~IFuel() = default;
    virtual float Value() const = 0;
};

}  // namespace game
