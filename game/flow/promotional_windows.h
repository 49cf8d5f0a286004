#pragma once
// The class-wide event of full-screen promotional windows: the promotions layer reports each
// window opening or closing on the main thread; the in-level menu pauses behind an open window
// and the analytics senders follow it.
//   auto id = PromotionalWindows::windowChanged().Subscribe(
//       [](const PromotionalWindow& w, bool opened) { ... });
//   PromotionalWindows::Report({.id = "starter_pack"}, true);
#include <string>

#include "engine/core/event.h"

namespace game {

struct PromotionalWindow {
    std::string id;  // the window's text identifier
};

class PromotionalWindows {
public:
    static engine::Event<const PromotionalWindow&, bool>& windowChanged() {
        static engine::Event<const PromotionalWindow&, bool> event;
        return event;
    }
    static void Report(const PromotionalWindow& window, bool opened) {
        windowChanged().Raise(window, opened);
    }
};

}  // namespace game
