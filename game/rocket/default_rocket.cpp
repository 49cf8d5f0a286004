/*
 * Switches the listed parts on or off together, skipping empty references.
 */
#include "game/rocket/default_rocket.h"

namespace game {

void DefaultRocket::SetActive(bool value) {
    for (auto& part : rocketObject)
        if (part) part->SetActive(value);
}

}  // namespace game
