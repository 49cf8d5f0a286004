/*
 * Rates the run each time the panel is enabled: the elapsed time and the resumed flag give a star
 * count, which colours the images and is explained by the text line below them.
 */
#include "game/scenes/level/win_stars.h"

#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localization/localizator.h"
#include "game/mission/game_controller.h"
#include "game/scenes/ui_kit.h"

namespace game {

int WinStars::StarsFor(bool resumed, float seconds, float parSeconds) {
    // The result runs from 1 to 3: with a par of 330, a resumed run of 331 s earns 1 and an
    // unresumed one of exactly 330 s earns 3.
    return 1 + (resumed ? 0 : 1) + (seconds <= parSeconds ? 1 : 0);
}

std::string WinStars::Clock(float seconds) {
    const int whole = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", whole / 60, whole % 60);
    return b;
}

void WinStars::OnEnable() {
    const GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const float seconds = engine::Time::time() - gc->runStartTime;
    // The par test takes the unrounded time: 330.4 s shows as "5:30" yet misses a par of 330.
    const int earned = StarsFor(gc->resumedRun, seconds, parSeconds);
    // The middle star is the first earned, then the left, then the right.
    static constexpr int kOrder[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i)
        if (engine::Image* star =
                i < static_cast<int>(stars.size()) ? stars[static_cast<size_t>(kOrder[i])].Get() : nullptr)
            star->color = i < earned ? ui::palette::kSelected : glm::vec4(0.35f, 0.37f, 0.45f, 0.8f);
    if (engine::Text* line = result.Get())
        line->SetText(Localizator::GetString("win_time") + " " + Clock(seconds) + "  ·  " +
                      Localizator::GetString(gc->resumedRun ? "win_resumed" : "win_clean"));
}

}  // namespace game
