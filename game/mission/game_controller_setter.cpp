/*
 * Hands its fuel references to the level controller on creation.
 */
#include "game/mission/game_controller_setter.h"

#include "game/mission/fuel.h"
#include "game/mission/game_controller.h"

namespace game {

void GameControllerSetter::OnCreate() {
    if (!gameController) return;
    gameController->MaxFuelTank = fuelTankModel;
    // Needed before the controller's OnStart, where a resume at lift-off fills it.
    gameController->CurrentFuel = currentFuel;
    gameController->FuelStationCoeficent = fuelStationCoeffient;
}

}  // namespace game
