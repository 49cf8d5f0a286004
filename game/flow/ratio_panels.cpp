/*
 * Picks one layout panel by aspect ratio at start: OnStart measures the screen, Apply asks Nearest
 * for an index and then switches the panels so that just the chosen one stays active. With no
 * entries nothing is touched.
 */
#include "game/flow/ratio_panels.h"

#include <cmath>

#include "engine/core/input.h"

namespace game {

int AspectRatioVariations::Nearest(float screenRatio) const {
    int best = -1;
    float bestDiff = 0;
    for (size_t i = 0; i < Configs.size(); ++i) {
        const float d = std::fabs(Configs[i].aspectRatio - screenRatio);
        // The first entry is taken whatever its distance. For a 1.5 screen, entries 16/9 and 9/16
        // differ by about 0.28 and 0.94, so index 0 wins.
        if (best < 0 || d < bestDiff) {
            best = static_cast<int>(i);
            bestDiff = d;
        }
    }
    return best;
}

void AspectRatioVariations::Apply(float screenRatio) {
    const int chosen = Nearest(screenRatio);
    if (chosen < 0) return;
    engine::SceneObject* chosenPanel = Configs[static_cast<size_t>(chosen)].panel.Get();
    for (auto& c : Configs) {
        engine::SceneObject* p = c.panel.Get();
        if (!p) continue;
        // A panel shared by several entries follows the chosen one.
        const bool on = p == chosenPanel;
        // Panels already in the right state are left alone, so they get no needless SetActive
        // call.
        if (p->activeSelf() != on) p->SetActive(on);
    }
}

void AspectRatioVariations::OnStart() {
    // The casts come before the division; in integers 1080 / 1920 would give 0.
    Apply(static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()));
}

}  // namespace game
