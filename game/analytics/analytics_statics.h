#pragma once
// The class-wide state of the analytics modules lives for the whole run. An engine reset (the
// tests' fresh start) puts all of it back at once, whichever part was touched.
namespace game {

class AnalyticsStatics {
public:
    // Safe to call often; the first call hooks the reset.
    static void EnsureResetHook();
    static void ResetAll();
};

}  // namespace game
