// The mission level as its builder leaves it, played through taps: the rocket-choice panel
// bound to the builder and the level controller, and the loss and win panels' buttons.
#include "game/scenes/level/level_scene.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_content.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/rewarded_restart.h"
#include "game/mission/game_controller.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/build_rocket_controller.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;

namespace {

class Level : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterScenes();
        PrepareAudioContent();
        SceneManager::LoadScene(LevelScene::kName);
        h.StepSeconds(1.2);  // the start button shows after a second
        gc = GameController::instance.Get();
        menu = NGameMenu::Instance.Get();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(menu, nullptr);
    }
    // Taps a shown widget found by a path of names from a root object ("SectionPanel", "TopRow/Variant1").
    void TapAt(const std::string& root, const std::string& path = "") {
        SceneObject* obj = SceneObject::Find(root);
        ASSERT_NE(obj, nullptr) << root;
        if (!path.empty()) {
            Transform* t = obj->transform()->Find(path);
            ASSERT_NE(t, nullptr) << root << "/" << path;
            obj = t->gameObject();
        }
        ASSERT_TRUE(obj->activeInHierarchy()) << root << "/" << path;
        h.Step();  // one layout since it was shown
        auto* rt = obj->GetComponent<RectTransform>();
        ASSERT_TRUE(rt && rt->laidOut());
        h.Tap(rt->screenRect().center());
    }
    static bool Shown(const char* name) {
        SceneObject* o = SceneObject::Find(name);
        return o && o->activeInHierarchy();
    }

    testing_support::Harness h;
    GameController* gc = nullptr;
    NGameMenu* menu = nullptr;
};

TEST_F(Level, RocketChoiceButtonsDriveTheControllerAndTheBuilder) {
    EXPECT_EQ(gc->state, 2);
    EXPECT_TRUE(Shown("SectionPanel"));
    EXPECT_FALSE(Shown("SpecialArrow"));

    TapAt("Type1");
    EXPECT_EQ(gc->inappRocketNumber, 1);
    EXPECT_TRUE(gc->isPaidRocket);
    EXPECT_TRUE(Shown("SpecialArrow"));
    EXPECT_FALSE(Shown("SectionPanel"));
    EXPECT_TRUE(Shown("ChooseColorPanel"));
    EXPECT_EQ(gc->RocketImage[1]->sprite, gc->ActiveButtonSprite[1]);

    TapAt("ChooseColorPanel", "Swatches/Paint2");
    EXPECT_EQ(gc->inappMaterialNumber, 2);
    auto* body = SceneObject::Find("SpecialArrow")->transform()->Find("Body")->gameObject();
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial(), gc->InappMaterial[2]);
    EXPECT_GE(gc->InappMaterial.size(), 4u);

    TapAt("Type0");
    EXPECT_TRUE(Shown("SectionPanel"));
    EXPECT_FALSE(gc->isPaidRocket);
    TapAt("SectionPanel", "CenterRow/Variant2");
    EXPECT_EQ(gc->rocketBuilder->centerRocketNumber(), 2);
    EXPECT_TRUE(Shown("Center2"));
    EXPECT_FALSE(Shown("Center0"));

    TapAt("StartButton");
    EXPECT_GE(gc->state, 3);
    EXPECT_EQ(PlayerPrefsHelper::GetInt(BuildRocketController::kCenterKey, -1), 2);
}

TEST_F(Level, TheVideoRestartNeedsAGrantedRewardAndKeepsTheCheckpoint) {
    PlayerPrefsHelper::SetInt(GameController::kCheckpointKey, 7);
    menu->OnLost();
    h.Step();
    TapAt("RestartAfterVideoButton");  // no advertising layer: no video can be shown
    EXPECT_EQ(menu->State(), NGameMenuState::Loss);
    EXPECT_TRUE(Shown("VideoUnavailable"));
    h.StepSeconds(3);
    EXPECT_FALSE(Shown("VideoUnavailable"));

    int shown = 0;
    RewardedRestart::SetShower([&](RewardedRestart::Done done) {
        ++shown;
        done(true);
    });
    TapAt("RestartAfterVideoButton");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(menu->State(), NGameMenuState::Loading);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "mission1");  // the scene "mission" reaches
    EXPECT_EQ(PlayerPrefsHelper::GetInt(GameController::kCheckpointKey, 0), 7);
}

TEST_F(Level, TheNextLevelOfTheFirstLevelIsTheSecond) {
    menu->OnWon();
    h.Step();
    TapAt("NextLevelButton");
    EXPECT_EQ(menu->State(), NGameMenuState::Loading);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "mission2");
}

}  // namespace
