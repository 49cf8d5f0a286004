#pragma once
// Hands the level's three fuel values to the level controller when the scene is built, before
// the controller's first frame.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Fuel;
class GameController;

class GameControllerSetter : public engine::Component {
public:
    engine::Ref<GameController> gameController;
    engine::Ref<Fuel> fuelTankModel;
    engine::Ref<Fuel> currentFuel;
    engine::Ref<Fuel> fuelStationCoeffient;

protected:
    void OnCreate() override;
};

}  // namespace game
