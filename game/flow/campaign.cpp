/*
 * Maps scenes to level numbers through the build list and scores wins from a running count of
 * losses. Wins and losses both pass through Track, which zeroes the count when the level changes.
 * A win turns the count into stars, zeroes it and stores the result only if it beats the saved
 * one.
 */
#include "game/flow/campaign.h"

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "game/flow/flow_statics.h"
#include "game/flow/n_menu.h"
#include "game/persistence/player_prefs_helper.h"

namespace game {

std::string Campaign::LevelName(int level) {
    if (level < 1 || level > kLevels) return {};
    return "mission" + std::to_string(level);
}

int Campaign::LevelOf(std::string_view sceneName) {
    const int index = engine::SceneManager::BuildIndexOf(sceneName);
    if (index < 0) return 0;
    // Comparing build indices rather than names lets an alias of the scene match as well.
    for (int level = 1; level <= kLevels; ++level)
        if (BuildIndex(level) == index) return level;
    return 0;
}

int Campaign::BuildIndex(int level) {
    const std::string name = LevelName(level);
    return name.empty() ? -1 : engine::SceneManager::BuildIndexOf(name);
}

bool Campaign::IsUnlocked(int level) {
    if (level == 1) return true;
    const int index = BuildIndex(level);
    return index >= 0 && NMenu::isLevelLocked(index);
}

int Campaign::FurthestUnlocked() {
    int furthest = 1;
    // The scan does not stop at a gap: with level 3 closed but 4 open it still gives 4.
    for (int level = 2; level <= kLevels; ++level)
        if (IsUnlocked(level)) furthest = level;
    return furthest;
}

int Campaign::Stars(int level) {
    const std::string name = LevelName(level);
    if (name.empty()) return 0;
    static std::string key;  // kept: the menu asks for every level's stars as it shows them
    key = kStarsPrefix;
    key += name;
    return std::clamp(PlayerPrefsHelper::GetInt(key, 0), 0, 3);
}

void Campaign::Track(int level) {
    FlowStatics::EnsureResetHook();
    if (level == trackedLevel_) return;
    trackedLevel_ = level;
    losses_ = 0;
}

int Campaign::RecordWin(std::string_view sceneName) {
    const int level = LevelOf(sceneName);
    if (level == 0) return 0;
    Track(level);
    // A resumed run with no counted loss gives 1 here and so 2 stars; four losses would give 3 -
    // 4, which is raised to 1.
    lastLosses_ = std::max(losses_, runResumed_ ? 1 : 0);
    lastStars_ = std::max(1, 3 - lastLosses_);
    // Track keeps the count while the level stays the same, so a replay after this win needs it
    // cleared here.
    losses_ = 0;
    if (lastStars_ > Stars(level)) PlayerPrefsHelper::SetInt(kStarsPrefix + LevelName(level), lastStars_);
    return lastStars_;
}

void Campaign::RecordLoss(std::string_view sceneName) {
    const int level = LevelOf(sceneName);
    if (level == 0) return;
    Track(level);
    ++losses_;
}

void Campaign::ResetStatics() {
    trackedLevel_ = 0;
    losses_ = 0;
    lastStars_ = 0;
    lastLosses_ = 0;
    runResumed_ = false;
}

}  // namespace game
