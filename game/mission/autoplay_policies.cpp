/*
 * Registers the stage policies in the order PolicyFor tries them.
 */
#include "game/mission/autoplay_policies.h"

namespace game {

void RegisterAutoplayPolicies() {
    RegisterLaunchAutoplay();
    RegisterFlightAutoplay();
    RegisterReturnAutoplay();
}

}  // namespace game
