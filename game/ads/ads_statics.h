#pragma once
// The class-wide state of the ad hooks, the connectivity check and the notification hub lives
// for the whole run; an engine reset (the tests' fresh start) puts it back to the defaults.
namespace game {

class AdsStatics {
public:
    // Safe to call often; the first call hooks the reset.
    static void EnsureResetHook();
    static void ResetAll();
};

}  // namespace game
