// The campaign: five levels of the build list, each with its own settings, the stars and unlocks
// a win records, the next level after a win, and the level choice of the main menu.
#include "game/flow/campaign.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_content.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/n_menu.h"
#include "game/localization/localizator.h"
#include "game/mission/game_controller.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;

namespace {

// Gives the screen point a tap needs. A missing object is recorded as a failure without ending the
// test, so the null checks still matter: the result is then (-1, -1).
glm::vec2 CentreOf(const std::string& name) {
    SceneObject* obj = SceneObject::Find(name);
    EXPECT_NE(obj, nullptr) << name;
    auto* rt = obj ? obj->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->screenRect().center() : glm::vec2(-1);
}

// Reads the level's own file without the shared one beneath it. A file that fails to load becomes
// an empty object, so a caller has to check that a key is there before indexing a const result.
nlohmann::json OwnSettings(int level) {
    return Resources::LoadSettings(LevelSettings::FileOf(level)).value_or(nlohmann::json::object());
}

TEST(Campaign, StarsCountTheLossesBeforeAWinAndTheBestIsKept) {
    testing_support::Harness h;
    RegisterScenes();
    struct Case {
        int losses;
        bool resumed;  // from a checkpoint, which only a loss leaves
        int stars, counted;
    };
    // A resumed run counts as one loss at least, so counted is the larger of losses and 1 when
    // resumed. The stars are 3 less that count, never under 1: two losses give 1, and six still
    // give 1.
    for (const Case c :
         {Case{0, false, 3, 0}, Case{1, false, 2, 1}, Case{2, false, 1, 2}, Case{6, false, 1, 6},
          Case{0, true, 2, 1}, Case{1, true, 2, 1}, Case{2, true, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.losses) + " losses" + (c.resumed ? ", resumed" : ""));
        // The count starts anew for each case: after the one-loss case, the next case's two losses
        // count as 2, not 3.
        Campaign::NoteRunStart(c.resumed);
        for (int i = 0; i < c.losses; ++i) Campaign::RecordLoss("mission2");
        EXPECT_EQ(Campaign::RecordWin("mission2"), c.stars);
        EXPECT_EQ(Campaign::LastStars(), c.stars);
        EXPECT_EQ(Campaign::LastLosses(), c.counted);
    }
    EXPECT_EQ(Campaign::Stars(2), 3);  // the first, best win stays
    EXPECT_EQ(Campaign::Stars(1), 0);

    // Losses belong to the level they happened on; the alias counts as the first level.
    Campaign::NoteRunStart(false);
    Campaign::RecordLoss("mission3");
    EXPECT_EQ(Campaign::RecordWin("mission"), 3);
    EXPECT_EQ(Campaign::Stars(1), 3);
    EXPECT_EQ(Campaign::RecordWin("menu"), 0);  // no level: nothing recorded
}

TEST(Campaign, LevelsOpenInOrderFromTheUnlockRecords) {
    testing_support::Harness h;
    RegisterScenes();
    ASSERT_EQ(Campaign::BuildIndex(1), SceneManager::BuildIndexOf("menu") + 1);
    EXPECT_EQ(Campaign::FurthestUnlocked(), 1);
    EXPECT_TRUE(Campaign::IsUnlocked(1));
    EXPECT_FALSE(Campaign::IsUnlocked(2));
    // Unlock records are kept by build index, not by level number. Level 4 opens here with no call
    // for 2 or 3, and it becomes the furthest level.
    NMenu::UnlockLevel(Campaign::BuildIndex(4));
    EXPECT_TRUE(Campaign::IsUnlocked(4));
    EXPECT_EQ(Campaign::FurthestUnlocked(), 4);
    // Numbers on either side of the range 1 to 5 read as locked.
    EXPECT_FALSE(Campaign::IsUnlocked(0));
    EXPECT_FALSE(Campaign::IsUnlocked(6));
}

// The harder a level, the more it asks in every stage the files tune.
TEST(Campaign, EachLevelAsksMoreThanTheOneBefore) {
    testing_support::Harness h;
    struct Rising {
        const char* key;
        int direction;  // +1: grows with difficulty, -1: shrinks
    };
    // Multiplying by the direction turns both kinds of key into one check. For a shrinking key
    // that goes from 6 to 5, -1 * (5 - 6) is 1, which passes.
    const Rising keys[] = {{"scoreForWin", +1},
                           {"driftScene6", +1},
                           {"asteroidSpeedScene5", +1},
                           {"asteroidSpawnInterval", -1},
                           {"timeScene5", +1},
                           {"speedScene8", +1},
                           {"timeTap1", -1},
                           {"fuelPerTapDefault", -1}};
    for (const Rising& k : keys) {
        for (int level = 1; level < Campaign::kLevels; ++level) {
            const nlohmann::json a = OwnSettings(level), b = OwnSettings(level + 1);
            // Both files must hold the key before the lines below index them, because operator[]
            // on a const json object cannot add a missing one.
            ASSERT_TRUE(a.contains(k.key) && b.contains(k.key)) << k.key << " in level " << level;
            // Neighbouring levels may share a value, so 0 passes here. The strict check after the
            // loop makes sure the key does change between the first level and the last.
            EXPECT_GE(k.direction * (b[k.key].get<double>() - a[k.key].get<double>()), 0)
                << k.key << " from level " << level;
        }
        EXPECT_GT(k.direction * (OwnSettings(5)[k.key].get<double>() - OwnSettings(1)[k.key].get<double>()),
                  0)
            << k.key;
    }
}

// The parameter is the level number, counted from 1.
class CampaignLevel : public ::testing::TestWithParam<int> {};

// Each level plays with its own file over the shared one, and a win leads on to the next level.
TEST_P(CampaignLevel, UsesItsOwnSettingsAndAWinLeadsToTheNextLevel) {
    const int level = GetParam();
    testing_support::Harness h;
    RegisterScenes();
    PrepareAudioContent();
    SceneManager::LoadScene(Campaign::LevelName(level));
    // The handles below are read only after these frames, and asserted before use.
    h.Step(2);
    Ref<GameController> gc = GameController::instance;
    Ref<NGameMenu> menu = NGameMenu::Instance;
    ASSERT_TRUE(gc && menu);
    const nlohmann::json own = OwnSettings(level);
    // These two values come from the level's own file, while timeScene6 has the same value in each
    // level.
    EXPECT_EQ(gc->scoreForWin, own["scoreForWin"].get<int>());
    EXPECT_FLOAT_EQ(gc->driftScene6, own["driftScene6"].get<float>());
    EXPECT_FLOAT_EQ(gc->timeScene6, 20);  // shared by every level

    // The loss comes first so that the win is worth 3 - 1 = 2 stars. That shows the menu passes
    // both results on to the campaign under the right level.
    menu->OnLost();
    menu->OnWon();
    h.Step();
    EXPECT_EQ(Campaign::Stars(level), 2);
    // The index one past the level's own is checked for the last level too, where no further
    // campaign level follows.
    EXPECT_TRUE(NMenu::isLevelLocked(Campaign::BuildIndex(level) + 1));  // the record of the next scene
    SceneObject* next = SceneObject::Find("NextLevelButton");
    ASSERT_NE(next, nullptr);
    next->GetComponent<Button>()->Click();
    // Level 2 leads to "mission3", while the last level has no successor and returns to the menu.
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad,
              level < Campaign::kLevels ? Campaign::LevelName(level + 1) : "menu");
}

// Range leaves out its end value, hence the + 1 to include the last level.
INSTANTIATE_TEST_SUITE_P(Levels, CampaignLevel, ::testing::Range(1, Campaign::kLevels + 1));

class LevelChoice : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScenes();
        Localizator::Init();
        // Set before the menu scene loads, because Open() expects the menu to be in its Normal
        // state three frames later.
        NMenu::InitComplete = true;
    }
    // Tests write their unlocks and results before calling this, so that the menu loads with them
    // in place. A failed assertion here leaves only this helper, not the test that called it.
    void Open() {
        SceneManager::LoadScene("menu");
        h.Step(3);
        ASSERT_TRUE(NMenu::Instance && NMenu::Instance->State() == NMenuState::Normal);
    }
    // The path starts below the LevelChoice object, so the menu must be loaded first. A child that
    // does not exist and one that is hidden both give false.
    bool Shown(const std::string& path) const {
        Transform* t = SceneObject::Find("LevelChoice")->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    // Tells whether a level's tile can be pressed, unlike the overload without arguments, which
    // loads the menu.
    bool Open(int level) const {
        return SceneObject::Find("Level" + std::to_string(level))->GetComponent<Button>()->IsInteractable();
    }
    // Where the menu's play step sends the level loader.
    std::string Requested() {
        // Time has to pass between the tap and this read. The loader holds a build index here,
        // which is turned back into a scene name for comparison.
        h.StepSeconds(0.3);
        return SceneManager::NameOf(CustomLevelLoader::SceneIndexToLoad);
    }
    testing_support::Harness h;
};

TEST_F(LevelChoice, AFreshPlayerHasTheFirstLevelOpenAndTheRestLocked) {
    Open();
    EXPECT_TRUE(Open(1));
    EXPECT_FALSE(Shown("Level1/Lock"));
    for (int level = 2; level <= Campaign::kLevels; ++level) {
        EXPECT_FALSE(Open(level)) << level;
        EXPECT_TRUE(Shown("Level" + std::to_string(level) + "/Lock")) << level;
        EXPECT_FALSE(Shown("Level" + std::to_string(level) + "/Star0")) << level;
    }
    h.Tap(CentreOf("Level3"));  // locked: nothing happens
    // The wait is as long as the one in Requested(), so a start that comes with a delay would be
    // noticed too.
    h.StepSeconds(0.3);
    EXPECT_EQ(NMenu::Instance->State(), NMenuState::Normal);
    h.Tap(CentreOf("PlayButton"));
    EXPECT_EQ(Requested(), "mission1");
}

TEST_F(LevelChoice, ShowsTheStarsAndPlayStartsTheFurthestUnlockedLevel) {
    NMenu::UnlockLevel(Campaign::BuildIndex(2));
    NMenu::UnlockLevel(Campaign::BuildIndex(3));
    Campaign::RecordLoss("mission1");
    Campaign::RecordWin("mission1");  // two stars
    Open();
    EXPECT_TRUE(Open(3));
    EXPECT_FALSE(Open(4));
    // Stars are numbered from 0, so two stars light Star0 and Star1 and leave Star2 dim. Comparing
    // the two colours avoids fixing either one.
    const glm::vec4 lit = SceneObject::Find("LevelChoice")
                              ->transform()
                              ->Find("Level1/Star1")
                              ->gameObject()
                              ->GetComponent<Image>()
                              ->color;
    const glm::vec4 dim = SceneObject::Find("LevelChoice")
                              ->transform()
                              ->Find("Level1/Star2")
                              ->gameObject()
                              ->GetComponent<Image>()
                              ->color;
    EXPECT_NE(lit, dim);
    // Only the first level has been won, yet Play picks level 3: the unlock records decide, not
    // the wins.
    h.Tap(CentreOf("PlayButton"));
    EXPECT_EQ(Requested(), "mission3");
}

TEST_F(LevelChoice, AnUnlockedTilePlaysItsLevel) {
    NMenu::UnlockLevel(Campaign::BuildIndex(2));
    NMenu::UnlockLevel(Campaign::BuildIndex(3));
    Open();
    // Level 3 is the furthest open one, so a tile that merely acted like Play would request
    // "mission3".
    h.Tap(CentreOf("Level2"));
    EXPECT_EQ(Requested(), "mission2");
    // The fallback 0 differs from the expected 1, so a checkpoint that was never written fails the
    // check.
    EXPECT_EQ(PlayerPrefsHelper::GetInt(GameController::kCheckpointKey, 0), 1);  // a fresh mission
}

}  // namespace
