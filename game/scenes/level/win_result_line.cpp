/*
 * Composes the win line once per enabling, from the controller's run start and the campaign's loss
 * count, so the time shown is that of the moment the panel appears.
 */
#include "game/scenes/level/win_result_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/flow/campaign.h"
#include "game/localization/localizator.h"
#include "game/mission/game_controller.h"

namespace game {

std::string WinResultLine::Clock(float seconds) {
    // Rounds before splitting, so 59.6 s gives 60 and reads "1:00", never "0:60"; negative times
    // count as zero.
    const int whole = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", whole / 60, whole % 60);
    return b;
}

void WinResultLine::OnEnable() {
    const GameController* gc = GameController::instance.Get();
    engine::Text* line = result.Get();
    if (!gc || !line) return;
    const float seconds = engine::Time::time() - gc->runStartTime;
    std::string how;
    // A resumed run is reported as such even when there were losses too.
    if (gc->resumedRun)
        how = Localizator::GetString("win_resumed");
    else if (const int retries = Campaign::LastLosses(); retries > 0)
        how = Localizator::GetString("win_retries") + " " + std::to_string(retries);
    else
        how = Localizator::GetString("win_clean");
    line->SetText(Localizator::GetString("win_time") + " " + Clock(seconds) + "  ·  " + how);
}

}  // namespace game
