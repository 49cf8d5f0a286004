#pragma once
// The mission levels in play order and what the player has earned on each. Level numbers run
// 1..kLevels; level n is the scene LevelName(n) of the build list. Unlocks are the in-level
// menu's "Level_unlocked_" records (by build index); the first level is always open.
//   if (Campaign::IsUnlocked(3)) CustomLevelLoader::LoadLevel(Campaign::LevelName(3));
//   Campaign::RecordWin("mission2");     // from the win panel; stars from the losses before it
#include <string>
#include <string_view>

namespace game {

class Campaign {
public:
    static constexpr int kLevels = 5;
    static constexpr const char* kStarsPrefix = "Level_stars_";

    // "mission1".."mission5"; empty outside 1..kLevels.
    static std::string LevelName(int level);
    // The level a scene plays (its name or alias), 0 when it is no mission level.
    static int LevelOf(std::string_view sceneName);
    // Build index of a level's scene, -1 when the build list lacks it.
    static int BuildIndex(int level);
    // The level after `level`, 0 after the last one.
    static int NextLevel(int level) { return level >= 1 && level < kLevels ? level + 1 : 0; }

    static bool IsUnlocked(int level);
    // The highest unlocked level (where Play starts).
    static int FurthestUnlocked();
    // Best stars earned on a level, 0..3 (0: never won).
    static int Stars(int level);

    // A mission run begins, at its first stage or resumed from a checkpoint, which only a loss
    // leaves (perhaps one of an earlier launch).
    static void NoteRunStart(bool resumed) { runResumed_ = resumed; }
    // A win of the level: three stars at the first try, two after one loss, one after more, where a
    // resumed run counts at least the loss it resumed from; the best result is kept. Returns the
    // stars of this win (0 for a scene that is no level).
    static int RecordWin(std::string_view sceneName);
    // A loss on the level; the count starts again when another level is played.
    static void RecordLoss(std::string_view sceneName);
    // Stars of the last recorded win (what the win panel shows), and the losses they count.
    static int LastStars() { return lastStars_; }
    static int LastLosses() { return lastLosses_; }

    static void ResetStatics();

private:
    static void Track(int level);
    static inline int trackedLevel_ = 0;
    static inline int losses_ = 0;
    static inline int lastStars_ = 0;
    static inline int lastLosses_ = 0;
    static inline bool runResumed_ = false;
};

}  // namespace game
