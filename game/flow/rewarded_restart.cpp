/*
 * Holds one installed shower callback and passes each request to it, or answers the request itself
 * with false when there is none. The callback lives in a function-local static that is emptied
 * when the engine resets.
 */
#include "game/flow/rewarded_restart.h"

#include "engine/core/engine.h"

namespace game {

namespace {
RewardedRestart::Shower& Current() {
    static RewardedRestart::Shower shower;
    static bool hooked = false;
    // Subscribes once, however often Current() is called.
    if (!hooked) {
        hooked = true;
        engine::Engine::resetting().Subscribe([] { shower = nullptr; });
    }
    return shower;
}
}  // namespace

void RewardedRestart::SetShower(Shower shower) {
    Current() = std::move(shower);
}
bool RewardedRestart::Available() {
    return static_cast<bool>(Current());
}

void RewardedRestart::Show(Done done) {
    // An empty callback becomes a no-op, because calling an empty std::function throws.
    if (!done) done = [](bool) {};
    if (Shower& s = Current())
        s(std::move(done));
    else
        done(false);
}

}  // namespace game
