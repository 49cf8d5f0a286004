#pragma once
// The class-wide state of the menus and loaders lives for the whole run. An engine reset (the
// tests' fresh start) puts all of it back to the defaults at once, whichever part was touched.
namespace game {

class FlowStatics {
public:
    // Safe to call often; the first call hooks the reset.
    static void EnsureResetHook();
    static void ResetAll();
};

}  // namespace game
